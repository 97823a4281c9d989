#pragma once
// Identifiers shared by the resource script and the dialog code.

#define IDS_DESCRIPTION 1

#define IDD_CONFIGURE 2003
#define IDD_README 2004

#define IDC_VERSION 1023  // dialog 2003: the version line
#define IDC_README 1023   // dialog 2004: the read-me text
#define IDC_MAIL 1021
#define IDC_WEB 1022
#define IDC_EXPLAIN 1024
#define IDC_OK_ALTERNATIVE 1019
