// The two functions that the extension imports from the support library: get_attribute_value
// and append_pair. They are declared once, in the support library's own header, so that the
// compiler holds the extension's calls and the library's definitions to the same types and, on
// Windows, to the same import and calling convention. A host may bring a support library of its
// own (tests/own_support/), which then defines these two functions as declared there.
#pragma once

#include "qbsupp.h"
