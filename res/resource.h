#pragma once

// Resource and control ids shared by the templates and the code.
#define IDD_LINKS 100
#define IDI_TRELLWICK 128
#define IDD_DEMO 129
#define IDB_PICTURE 201
#define IDB_BITMAP_BUTTON 202

#define IDC_MORE_LINKS 3
#define IDC_FIXED_TREE 1000
#define IDC_PICTURE_BUTTON 1001
#define IDC_BITMAP_BUTTON 1002
#define IDC_LINK 1003
#define IDC_CHECK_LIST 1004
#define IDC_SEASON 1005
#define IDC_WRAPPER_TREE 1006
#define IDC_SEASON_LABEL 1007
#define IDC_HOVER_LINK 1008
#define IDC_UNDERLINED_LINK 1009
#define IDC_BOLD_LINK 1010
#define IDC_LINKS_TEXT 1011

// Texts that the code shows, in the string table of each language.
#define IDS_RANGE_WARNING 16
#define IDS_WARNING_CAPTION 17
#define IDS_BITMAP_BUTTON_TIP 18
#define IDS_CHECK_LIST_COLUMN 19
#define IDS_HOVER_LINK_TIP 20
