/*
 * Holds two Qt style sheets, a light and a dark one, as plain text; nothing here applies them or
 * picks between them. Each opens with a QWidget rule, which also matches every subclass and so
 * sets the base colours; the rules for particular widgets have the same specificity and win only
 * because they come later. Qt parses the text at run time, so the compiler finds no mistake in a
 * selector or property. The 10px scroll-bar margins make room for the 10px arrow buttons, which
 * are positioned from the margin edge, so the two numbers must change together in both sheets.
 */
#include "styles/lightDarkStyles.h"

namespace lexivault {

// The dark sheet has every rule of the light one, in the same order, plus
// the radio-button indicators. A disabled menu item is greyed on each
// sheet's menu background, after the selected rule so that it wins when a
// disabled item is under the pointer. Neither styles the sub-page of a vertical
// scroll bar nor the add-page of a horizontal one.

const char LIGHT_STYLESHEET[] = R"(
QWidget {
    background-color: #d5d2c9;
    color: #000000;
}
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox,
QDateEdit, QTimeEdit, QDateTimeEdit, QSpinBox::up-button, QSpinBox::down-button {
    background-color: #ffffff;
    color: #000000;
    selection-background-color: #0078d7;
    selection-color: #ffffff;
    border: 1px solid #c0c0c0;
    border-radius: 3px;
}
QListWidget {
    background-color: #f5f2e9;
    color: #000000;
    selection-background-color: #0078d7;
    selection-color: #ffffff;
    border: 1px solid #c0c0c0;
    border-radius: 3px;
}
QPushButton, QToolButton {
    background-color: #efefef;
    color: #000000;
    border: 1px solid #c0c0c0;
    border-radius: 4px;
    padding: 4px 8px;
}
QPushButton:hover, QToolButton:hover {
    background-color: #f6f6f6;
}
QPushButton:pressed, QToolButton:pressed {
    background-color: #e0e0e0;
}
QMenu {
    background-color: #ffffff;
    color: #000000;
}
QMenu::item:selected {
    background-color: #0078d7;
    color: #ffffff;
}
QMenu::item:disabled {
    color: #a0a0a0;
}
QToolBar, QStatusBar {
    background-color: #e5e5e5;
}
QTabWidget::pane {
    border: 1px solid #c0c0c0;
}
QTabBar::tab {
    background-color: #efefef;
    color: #000000;
    padding: 4px 8px;
}
QTabBar::tab:selected {
    background-color: #ffffff;
}
QScrollBar:vertical {
    background-color: #f0f0f0;
    border: 1px solid #c0c0c0;
    margin: 10px 0 10px 0;
}
QScrollBar:horizontal {
    background-color: #f0f0f0;
    border: 1px solid #c0c0c0;
    margin: 0 10px 0 10px;
}
QScrollBar::sub-line:vertical {
    background: #d9d9d9;
    height: 10px;
    subcontrol-position: top;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::add-line:vertical {
    background: #d9d9d9;
    height: 10px;
    subcontrol-position: bottom;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::sub-line:horizontal {
    background: #d9d9d9;
    width: 10px;
    subcontrol-position: left;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::add-line:horizontal {
    background: #d9d9d9;
    width: 10px;
    subcontrol-position: right;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::handle:horizontal {
    border: 1px solid grey;
    min-width: 5px;
    background: #f0f0f0;
}
QScrollBar::handle:vertical {
    border: 1px solid grey;
    min-height: 5px;
    background: #f0f0f0;
}
QScrollBar::add-page:vertical, QScrollBar::sub-page:horizontal {
    background: #f0f0f0;
}
QToolTip {
    color: #000000;
    background-color: #ffffdd;
    border: 1px solid #c0c0c0;
}
)";

// Several parts here share their fill with what lies behind them, so their borders carry the
// shape. The scroll-bar track, pages, arrow buttons and handle are all #2a2a2a, and without its
// white border the handle would vanish into the track; a resting push button has the #353535 of
// the window and shows by its #808080 edge. The selected menu item sets no text colour because
// QMenu's white already suits the blue, whereas the light sheet has to turn black text white.
// Radio indicators use no image: the 5px radius is half the 10px width, which rounds them, and
// checked differs from unchecked only in fill and border colour.
const char DARK_STYLESHEET[] = R"(
QWidget {
    background-color: #353535;
    color: #ffffff;
}
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox,
QDateEdit, QTimeEdit, QDateTimeEdit, QSpinBox::up-button, QSpinBox::down-button {
    background-color: #2a2a2a;
    color: #ffffff;
    selection-background-color: #2a82da;
    selection-color: #ffffff;
    border: 1px solid #202020;
    border-radius: 3px;
}
QListWidget {
    background-color: #3a3a3a;
    color: #ffffff;
    selection-background-color: #2a82da;
    selection-color: #ffffff;
    border: 1px solid #202020;
    border-radius: 3px;
}
QPushButton, QToolButton {
    background-color: #353535;
    color: #ffffff;
    border: 1px solid #808080;
    border-radius: 4px;
    padding: 4px 8px;
}
QPushButton:hover, QToolButton:hover {
    background-color: #454545;
}
QPushButton:pressed, QToolButton:pressed {
    background-color: #2a2a2a;
}
QRadioButton::indicator {
    width: 10px;
    height: 10px;
    border-radius: 5px;
    border: 1px solid #a0a0a0;
    background-color: #202020;
}
QRadioButton::indicator:checked {
    background-color: #f0f0f0;
    border: 1px solid #f0f0f0;
}
QMenu {
    background-color: #353535;
    color: #ffffff;
}
QMenu::item:selected {
    background-color: #2a82da;
}
QMenu::item:disabled {
    color: #808080;
}
QToolBar, QStatusBar {
    background-color: #303030;
}
QTabWidget::pane {
    border: 1px solid #202020;
}
QTabBar::tab {
    background-color: #353535;
    color: #ffffff;
    padding: 4px 8px;
}
QTabBar::tab:selected {
    background-color: #454545;
}
QScrollBar:vertical {
    background-color: #2a2a2a;
    border: 1px solid #555555;
    margin: 10px 0 10px 0;
}
QScrollBar:horizontal {
    background-color: #2a2a2a;
    border: 1px solid #555555;
    margin: 0 10px 0 10px;
}
QScrollBar::sub-line:vertical {
    background: #2a2a2a;
    height: 10px;
    subcontrol-position: top;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::add-line:vertical {
    background: #2a2a2a;
    height: 10px;
    subcontrol-position: bottom;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::sub-line:horizontal {
    background: #2a2a2a;
    width: 10px;
    subcontrol-position: left;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::add-line:horizontal {
    background: #2a2a2a;
    width: 10px;
    subcontrol-position: right;
    subcontrol-origin: margin;
    border: 1px solid #c0c0c0;
}
QScrollBar::handle:horizontal {
    border: 1px solid white;
    min-width: 5px;
    background: #2a2a2a;
}
QScrollBar::handle:vertical {
    border: 1px solid white;
    min-height: 5px;
    background: #2a2a2a;
}
QScrollBar::add-page:vertical, QScrollBar::sub-page:horizontal {
    background: #2a2a2a;
}
QToolTip {
    color: #ffffff;
    background-color: #2a82da;
    border: 1px solid #ffffff;
}
)";

} // namespace lexivault
