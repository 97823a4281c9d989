"""Win32 numbers the tests send, compare and press, as the system headers define them."""

# Messages
WM_NULL = 0x0000
WM_CHAR = 0x0102
WM_SYSCOMMAND = 0x0112
WM_MOUSEMOVE = 0x0200
WM_LBUTTONDOWN = 0x0201
WM_LBUTTONUP = 0x0202
WM_RBUTTONDOWN = 0x0204
WM_POWERBROADCAST = 0x0218
EM_GETSEL = 0x00B0
EM_SETSEL = 0x00B1
BM_GETCHECK = 0x00F0
CB_GETCURSEL = 0x0147
CB_SETCURSEL = 0x014E
LVM_GETITEMCOUNT = 0x1004

# Their parameters
MK_LBUTTON = 0x0001
MK_RBUTTON = 0x0002
SC_MINIMIZE = 0xF020
SC_CLOSE = 0xF060
SC_SCREENSAVE = 0xF140
PBT_APMSUSPEND = 0x0004
PBT_APMPOWERSTATUSCHANGE = 0x000A

# Dialog answers and the controls of a system message box
IDOK, IDYES, IDNO = 1, 6, 7
MESSAGE_TEXT_ID = 0xFFFF  # the static that holds a message box's text
MESSAGE_ICON_ID = 0x440  # the icon of a system message box

# Registry value types
REG_SZ = 1
