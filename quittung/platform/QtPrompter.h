/*
 * Declares the Qt form of Prompter; its message override repeats no default arguments, so direct
 * calls must pass them all.
 */
#pragma once

#include "Prompter.h"

class QtPrompter : public Prompter {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    Reply input(const QString& prompt, const QString& title, const QString& answer) override;
    QString saveFileName(const QString& title, const QString& suggested,
                         const QString& filter) override;
};
