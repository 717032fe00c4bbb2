#pragma once

#include <QString>

// Choosing a folder to save into and a computer, with the user-account-control rule for
// save folders: when "EnableLUA" under
// "\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System" of HKEY_LOCAL_MACHINE (the
// registry file) reads 1, the root of the system drive is not accepted as a save folder.
// The dialogs go through platform::folderChooser(); paths come back in the system's form
// (platform::toSystemPath).

// Path gets a trailing delimiter. When the rule applies and Path is the system drive's root,
// asks whether to save into the Documents folder instead: Yes puts that folder into Path
// and gives true, No gives false. True in every other case.
bool fnCheckSaveFolder(QString& Path);

// Lets the operator choose a folder, starting at Path (or at Root when Path is empty);
// title Title or "フォルダを選択して下さい". Cancel gives false and leaves Path. Otherwise
// Path becomes the chosen folder; more than 255 characters is refused with an error
// message (false); the system drive's root under the rule asks as fnCheckSaveFolder does,
// and No opens the dialog again. NoUacCheck turns the rule off.
bool fnSelectSaveFolder(const QString& Title, QString& Path, bool NoUacCheck, const QString& Root = {});

// Asks for a computer, title Title or "コンピュータを選択して下さい", starting with Name.
// An empty answer asks again; Cancel gives false; otherwise Name is the answer and the
// result true.
bool fnSelectComputer(const QString& Title, QString& Name);
