#pragma once
// Identifiers shared by the resource script and the code.

#define IDS_SAVER_NAME 1
#define IDS_ABOUT_ITEM 101

#define IDD_ABOUT 100
#define IDD_CONFIGURE 2003

#define IDI_CORVANE 128
#define IDC_BLANK_CURSOR 129
#define IDB_RIBBON 131

#define IDC_ABOUT_ICON 1009
#define IDC_FEEDBACK 1011

// The three messages of the feedback mail, under the prompt ids the class libraries of
// the time gave them.
#define IDS_MAIL_NOT_LOADED 61840
#define IDS_MAIL_LIBRARY_INVALID 61841
#define IDS_MAIL_NOT_SENT 61842

// The system-menu command that opens the about box.
#define IDM_ABOUTBOX 0x0010
