#pragma once

#include <QString>

namespace lexivault {

// The HTML help page and the About text, built once at start-up.
extern const QString &_help_text;
extern const QString &_about_text;

// Needs the program constants; the help page shows `logfile`.
void initHelpText();
void initAboutText();

// "MAKEHELP": writes the help page as UTF-8 to _app_name + "Help.html" in
// the working directory, with the maker's own home folder replaced by a
// placeholder, and prints the file name + " written" on standard output.
// On failure prints nothing, returns false and sets `error`.
bool writeHelpPage(QString *error);

} // namespace lexivault
