#pragma once

// The two application style sheets. The program follows the system's light
// or dark appearance by setting one of them as the application's own sheet;
// neither declares a font property, so a window's own font sheet (the
// font dialog's) always wins over them.
namespace lexivault {

extern const char LIGHT_STYLESHEET[];
extern const char DARK_STYLESHEET[];

} // namespace lexivault
