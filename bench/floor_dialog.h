#pragma once

class QDialog;

// The toolkit's floor: a bare QDialog holding the same widgets as the setup dialog, at the same
// places, built directly (no extension, no loading).
QDialog *new_floor_dialog();
