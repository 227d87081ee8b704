/*
 * Renders a CommandState as text for test messages and maps each CommandGroup to its display name
 * and to the object names of the actions it covers. describe walks the groups in enum order and
 * takes each label from groupName, so its text always follows the order of CommandGroup. members
 * holds fixed lists only and reads no state.
 */
#include "CommandState.h"

namespace mw {

QString CommandState::describe() const {
    QStringList parts;
    // The loop depends on the enumerators running 0 to 7 in declaration order, so the cast on the
    // next line reaches each group exactly once.
    for (int i = 0; i < kCommandGroupCount; ++i) {
        const auto& value = groups_[i];
        // The outer test asks whether the optional holds a value and the inner one reads its bool,
        // so a set group shows on or off and an unset one shows a dash.
        parts << groupName(static_cast<CommandGroup>(i)) + QLatin1Char('=') +
                     (value ? (*value ? QStringLiteral("on") : QStringLiteral("off"))
                            : QStringLiteral("-"));
    }
    // Fields are joined by single spaces with none at the end; with eight groups the text always
    // has eight name=value fields.
    return parts.join(QLatin1Char(' '));
}

// Each group's label is the enumerator's own spelling, so describe and test messages name groups
// as the code does.
QString CommandState::groupName(CommandGroup group) {
    switch (group) {
    case CommandGroup::Rename:
        return QStringLiteral("Rename");
    case CommandGroup::Properties:
        return QStringLiteral("Properties");
    case CommandGroup::CutCopyDelete:
        return QStringLiteral("CutCopyDelete");
    case CommandGroup::Export:
        return QStringLiteral("Export");
    case CommandGroup::Import:
        return QStringLiteral("Import");
    case CommandGroup::New:
        return QStringLiteral("New");
    case CommandGroup::Open:
        return QStringLiteral("Open");
    case CommandGroup::Paste:
        return QStringLiteral("Paste");
    }
    // Reached only for a value outside the enum, such as an out-of-range int cast to CommandGroup;
    // the caller then gets an empty name.
    return QString();
}

// The lists share no names, so switching one group never touches another group's actions; the
// popup's mnuFILE_Import and mnuFILE_Export appear in no list.
QStringList CommandState::members(CommandGroup group) {
    // Toolbar buttons that repeat a menu command share its action (button 10 is
    // mnuProperties, 4, 5, 7 are mnuEdit_1, _2, _4, 6 is mnuEdit_3).
    switch (group) {
    case CommandGroup::Rename:
        return {QStringLiteral("mnuRename"), QStringLiteral("mnuFILE_Rename")};
    case CommandGroup::Properties:
        return {QStringLiteral("mnuProperties"), QStringLiteral("mnuFILE_Properties"),
                QStringLiteral("mnuLAYOUT_Properties")};
    case CommandGroup::CutCopyDelete:
        return {QStringLiteral("mnuEdit_1"),    QStringLiteral("mnuEdit_2"),
                QStringLiteral("mnuEdit_4"),    QStringLiteral("mnuFILE_Cut"),
                QStringLiteral("mnuFILE_Copy"), QStringLiteral("mnuFILE_Delete")};
    case CommandGroup::Export:
        return {QStringLiteral("mnuExport")};
    case CommandGroup::Import:
        return {QStringLiteral("mnuImport"), QStringLiteral("mnuLAYOUT_Import")};
    case CommandGroup::New:
        return {QStringLiteral("mnuFILE_New"), QStringLiteral("hsmnuLAYOUT_New_1"),
                QStringLiteral("hsmnuLAYOUT_New_2"), QStringLiteral("tbButton_9")};
    case CommandGroup::Open:
        return {QStringLiteral("tbButton_11"), QStringLiteral("tbButton_12")};
    case CommandGroup::Paste:
        return {QStringLiteral("mnuEdit_3"), QStringLiteral("mnuLAYOUT_Paste"),
                QStringLiteral("mnuFILE_Paste")};
    }
    // Like groupName, a value outside the enum gets an empty list.
    return {};
}

} // namespace mw
