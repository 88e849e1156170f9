#pragma once
// The interface language that a test's desktop gives the program
// (TRELLWICK_TEST_LANGUAGE: en, he or ja; English when none is named), and
// the program's texts in it that the tests look for, in UTF-8.
#include <windows.h>
#include <stdlib.h>
#include <string.h>

struct TestLanguage {
    const char* name;
    const char* linksCaption;  // the links dialog's caption
    const char* linkWords;     // the words between the tags of its labels
    const char* mainLink;      // the main dialog's link label
    const char* bitmapTip;     // the bitmap button's tooltip
    const char* hoverTip;      // the one more tooltip of the first label
    const char* ownerDrawName; // the owner-draw button's label, without its colon
    const char* warning;       // the warning for a number out of 1 to 7
    char moreLinksKey;         // the access key of "More Links" on an English keyboard; 0 when none
    bool rightToLeft;
};

inline const TestLanguage& CurrentTestLanguage()
{
    static const TestLanguage languages[] = {
        {"en", "About", "Quillmere", "Visit Quillmere", "Kestrune", "Clickety!", "Owner-draw button",
         "Enter a number between 1 and 7", 'M', false},
        // The Hebrew access keys are Hebrew letters, typed on a Hebrew keyboard.
        {"he", "אודות", "קווילמיר", "בקרו בקווילמיר", "קסטרון", "קליק!", "לחצן בציור עצמי", "יש להזין מספר בין 1 ל-7", 0,
         true},
        {"ja", "バージョン情報", "クイルミア", "クイルミアのサイトへ", "ケストルーン", "クリック！", "オーナー描画ボタン",
         "1 から 7 までの数値を入力してください", 'M', false},
    };
    const char* asked = getenv("TRELLWICK_TEST_LANGUAGE");
    for (const TestLanguage& language : languages) {
        if (asked && strcmp(asked, language.name) == 0)
            return language;
    }
    return languages[0];
}


inline bool UnderWine()
{
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != NULL;
}

// How far left of where Windows draws Wine draws into the mirrored DC of a
// mirrored window (WS_EX_LAYOUTRTL, in this process or another): it maps a
// logical rectangle [a, b) of a window w wide to [w - b - 1, w - a - 1), so
// the window's last column stays unpainted. Windows maps it to [w - b, w - a).
// 0 for a window that is not mirrored, whatever the desktop's language.
inline int MirroredDrawShift(HWND window)
{
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) && UnderWine() ? 1 : 0;
}
