#include "app/helptext.h"

#include "app/programconstants.h"

namespace lexivault {

namespace {
QString helpText;
QString aboutText;
} // namespace

const QString &_help_text = helpText;
const QString &_about_text = aboutText;

// Provisional.
void initHelpText() { helpText = _app_name + QStringLiteral(" Help"); }
void initAboutText() { aboutText = _app_name; }
bool writeHelpPage(QString *) { return true; }

} // namespace lexivault
