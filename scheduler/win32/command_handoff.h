#pragma once
// The command line's Windows side: the arguments as the core reads them, telling the user
// what is wrong (on the console a script started us from, otherwise in a box), and handing a
// command to the copy that already runs, which checks it again before it acts.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"

namespace kestrune::win32 {

class FrmMain;

// Exit codes of a start with a command.
inline constexpr int ExitHandOffRefused = 1;
inline constexpr int ExitBadCommandLine = 2;

// This process's arguments without the program name, as UTF-8.
std::vector<std::string> ProgramArguments();

// What is wrong with the command line, then the usage.
void ShowCommandLineError(std::string_view error);
// The usage alone (/?).
void ShowUsage();

// Gives the command to the running copy's main window; true once it was taken. A refusal is
// told to the user as the command line's errors are.
bool HandOffCommand(HWND running, const Command& command);

// The main window's answer to WM_COPYDATA: TRUE when the data is a command of ours that
// reads and the quick mode or the conditional run took it, FALSE for anything else.
LRESULT AnswerHandOff(FrmMain& main, const COPYDATASTRUCT& data);

// Starts or stops the quick mode, arms or disarms the conditional run, as the command says; a
// plain start changes nothing. False when the command could not be carried out (an action this
// computer does not offer, a program that has already ended).
bool ApplyCommand(FrmMain& main, const Command& command);
// The same at start-up, where a command that cannot be carried out is told in a box and the
// program runs on without it.
void ApplyCommandAtStart(FrmMain& main, const Command& command);

}  // namespace kestrune::win32
