#pragma once

// A new copy of the product's registry path from malloc, or null when none can be allocated.
char *new_config_name();
