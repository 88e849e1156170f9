#include "tests/support/standins/BrowserStandIn.h"

#include <stdio.h>

#include "tests/support/readers/Pixels.h"

namespace {

std::string Directory(const char* path)
{
    std::string text(path);
    return text.substr(0, text.find_last_of('\\') + 1);
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, read);
    fclose(file);
    return text;
}

}  // namespace

CBrowserStandIn::CBrowserStandIn()
    : https(HKEY_CLASSES_ROOT, "https\\shell\\open\\command"), http(HKEY_CLASSES_ROOT, "http\\shell\\open\\command"),
      setting(HKEY_CURRENT_USER, "Software\\Trellwick"),
      colors(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Settings")
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    record = std::string(temp) + "TrellwickOpened.txt";
}

CBrowserStandIn::~CBrowserStandIn()
{
    DeleteFileA(record.c_str());
}

bool CBrowserStandIn::Install()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    Forget();
    std::string command = "\"" + Directory(path) + "UrlRecorder.exe\" \"" + record + "\" \"%1\"";
    return https.SetString("", command.c_str()) && http.SetString("", command.c_str()) &&
           setting.DeleteValue("Link Target") && colors.DeleteValue("Anchor Color") &&
           colors.DeleteValue("Anchor Color Visited");
}

std::string CBrowserStandIn::Opened(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (ReadFile(record).empty() && GetTickCount() - start < timeoutMs)
        Sleep(100);
    if (ReadFile(record).empty()) {
        // Not always a fault: some tests wait so to see that nothing opens.
        fprintf(stderr, "waited %lu ms for the shell to open an address: none opened\n",
                static_cast<unsigned long>(timeoutMs));
        return std::string();
    }
    Sleep(300);  // a second start would write by now
    return ReadFile(record);
}

void CBrowserStandIn::Forget()
{
    DeleteFileA(record.c_str());
}

RECT AreaOfColor(HWND window, COLORREF color)
{
    CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(window));
    RECT area = {pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) != color)
                continue;
            area.left = x < area.left ? x : area.left;
            area.top = y < area.top ? y : area.top;
            area.right = x + 1 > area.right ? x + 1 : area.right;
            area.bottom = y + 1 > area.bottom ? y + 1 : area.bottom;
        }
    }
    if (IsRectEmpty(&area))
        SetRectEmpty(&area);
    return area;
}

int CountOnScreen(HWND window, COLORREF color)
{
    return CPixels::OfScreen(ScreenRectOfClient(window)).Count(color);
}
