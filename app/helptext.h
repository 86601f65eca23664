#pragma once

#include <QString>

namespace lexivault {

// The HTML help page and the About text, built once at start-up.
extern const QString &_help_text;
extern const QString &_about_text;

void initHelpText();
void initAboutText();

// "MAKEHELP": writes the help page to _app_name + "Help.html" in the
// working directory. On failure returns false and sets `error`.
bool writeHelpPage(QString *error);

} // namespace lexivault
