/*
 * Maps key presses to console actions, and actions to the key names their tooltips show. pressFor
 * and tooltip are two separate tables over the same Action values, so a key changed in one must be
 * changed in the other. Neither keeps any state, and carrying out the action is left to the
 * caller.
 */
#include "console/ConsoleKeys.h"

namespace ConsoleKeys {

Press pressFor(int key, Qt::KeyboardModifiers modifiers) {
    // Shift and the keypad flag are not in this mask, so a digit or slash from the keypad passes.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    // Qt's digit key codes are consecutive: Key_7 - Key_0 is 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return {Action::Digit, key - Qt::Key_0};
    switch (key) {
    case Qt::Key_K:
    case Qt::Key_Slash:
        return {Action::Route};
    case Qt::Key_S:
    case Qt::Key_Asterisk:
        return {Action::Section};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {Action::Reset};
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return {Action::StepForward};
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return {Action::StepBack};
    case Qt::Key_B:
        return {Action::TapeBack};
    case Qt::Key_N:
        return {Action::TapeForward};
    case Qt::Key_M:
        return {Action::TapeStop};
    case Qt::Key_Delete:
        return {Action::DisplayClear};
    case Qt::Key_L:
        return {Action::LateNight};
    case Qt::Key_O:
        return {Action::Options};
    case Qt::Key_F2:
        return {Action::SwapEntryFrame};
    default:
        return {};
    }
}

QString tooltip(Action action, int digit) {
    // None and Digit return from the switch themselves; the other actions set keys before the
    // shared return.
    const char16_t *keys = nullptr;
    switch (action) {
    case Action::None:
        return {};
    case Action::Digit:
        return QStringLiteral("キー: %1").arg(digit);
    case Action::Route:
        keys = u"K または /";
        break;
    case Action::Section:
        keys = u"S または *";
        break;
    case Action::Reset:
        keys = u"Enter";
        break;
    case Action::StepForward:
        keys = u"→ ↓ Page Down";
        break;
    case Action::StepBack:
        keys = u"← ↑ Page Up";
        break;
    case Action::TapeBack:
        keys = u"B";
        break;
    case Action::TapeForward:
        keys = u"N";
        break;
    case Action::TapeStop:
        keys = u"M";
        break;
    case Action::DisplayClear:
        keys = u"Delete";
        break;
    case Action::LateNight:
        keys = u"L";
        break;
    case Action::Options:
        keys = u"O";
        break;
    case Action::SwapEntryFrame:
        keys = u"F2";
        break;
    }
    return QStringLiteral("キー: ") + QString::fromUtf16(keys);
}

} // namespace ConsoleKeys
