// Types characters into whatever window has the keyboard, as an input method does: SendInput with
// KEYEVENTF_UNICODE, one key press and release a UTF-16 unit, so any character arrives whatever the
// keyboard layout. Characters are given as hexadecimal code points.
// Usage: border_type.exe CODE_POINT...   (e.g. 20ac 4e2d)

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void add_unit(std::vector<INPUT> &inputs, wchar_t unit)
{
    for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = unit;
        input.ki.dwFlags = KEYEVENTF_UNICODE | up;
        inputs.push_back(input);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<INPUT> inputs;
    for (int i = 1; i < argc; ++i) {
        const unsigned long code = std::strtoul(argv[i], nullptr, 16);
        if (code == 0 || code > 0x10ffff) {
            std::fprintf(stderr, "border_type: %s is no code point\n", argv[i]);
            return 2;
        }
        if (code < 0x10000) {
            add_unit(inputs, static_cast<wchar_t>(code));
        } else {
            add_unit(inputs, static_cast<wchar_t>(0xd800 + ((code - 0x10000) >> 10)));
            add_unit(inputs, static_cast<wchar_t>(0xdc00 + ((code - 0x10000) & 0x3ff)));
        }
    }
    for (INPUT &input : inputs) {
        if (SendInput(1, &input, sizeof input) != 1) {
            std::fprintf(stderr, "border_type: SendInput failed (error %lu)\n", GetLastError());
            return 1;
        }
        Sleep(20);
    }
    return 0;
}
