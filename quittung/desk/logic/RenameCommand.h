#pragma once

#include <QList>
#include <QString>

// One of the menu commands that replace a printed caption by the user's word.
struct RenameCommand {
    QString menuName; // object name of the menu action
    QString menuText;
    QString prompt;
    QString title;
    QString file;
    QString builtIn; // also the answer when the file is missing
    QString cancelMessage;
    QString messageTitle;

    static const QList<RenameCommand>& all();
    static const RenameCommand* find(const QString& menuName);
};
