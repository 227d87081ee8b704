/*
 * Sounds the platform's standard alert through Qt whenever a beep is asked for.
 */
#include "SystemServices.h"

#include <QApplication>

void SystemBeeper::beep() {
    QApplication::beep();
}
