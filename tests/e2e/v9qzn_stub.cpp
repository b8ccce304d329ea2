// Stands in for the V9 toolbar's own uninstaller in the toolbar test: it notes that it ran, beside itself,
// and leaves everything else behind, as the real one leaves its browser parts.
#include <windows.h>  // the stub stands alone: no part of the program

#include <cstdio>
#include <cwchar>

int wmain() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (!slash) return 1;
    std::wcscpy(slash + 1, L"uninstaller-ran.txt");
    FILE* file = _wfopen(path, L"w");
    if (!file) return 1;
    std::fputs("ran\n", file);
    std::fclose(file);
    return 0;
}
