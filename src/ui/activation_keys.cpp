/*
 * Sorts key codes by fixed lists and keeps no state; a key outside both lists is neither.
 */
#include "ui/activation_keys.h"

bool ActivationKeys::isActivation(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

bool ActivationKeys::isMenu(int key) {
    return key == Qt::Key_Menu || key == Qt::Key_Context1;
}
