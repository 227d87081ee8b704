#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace mw {

// The groups Control_Tower switches as a whole.
enum class CommandGroup { Rename, Properties, CutCopyDelete, Export, Import, New, Open, Paste };
inline constexpr int kCommandGroupCount = 8;

// The outcome of Control_Tower: per group on, off, or left as it is.
class CommandState {
public:
    void set(CommandGroup group, bool on) { groups_[index(group)] = on; }
    std::optional<bool> get(CommandGroup group) const { return groups_[index(group)]; }
    bool operator==(const CommandState&) const = default;

    // "Rename=on Properties=off ... New=-" for test messages.
    QString describe() const;

    static QString groupName(CommandGroup group);
    // The commands of a group by object name. The New and Open groups name the items of
    // both parts; only the active part's ones are visible.
    static QStringList members(CommandGroup group);

private:
    static int index(CommandGroup group) { return static_cast<int>(group); }
    std::array<std::optional<bool>, kCommandGroupCount> groups_{};
};

} // namespace mw
