/*
 * Decides whether the process has administrator rights: CurrentUserIsAdministrator collects its
 * groups and feeds each name to the rule in IsAdministratorAccount.
 */
#include "Admin.h"

#include <grp.h>
#include <string.h>
#include <unistd.h>

bool IsAdministratorAccount(uid_t effectiveUser, const char* const* groupNames, int count) {
    if (effectiveUser == 0)
        return true;
    for (int i = 0; i < count; ++i)
        if (groupNames[i] && (!strcmp(groupNames[i], "sudo") || !strcmp(groupNames[i], "wheel") ||
                              !strcmp(groupNames[i], "admin")))
            return true;
    return false;
}

bool CurrentUserIsAdministrator() {
    gid_t groups[256];
    int count = getgroups(256, groups);
    if (count < 0)
        count = 0;
    // The effective group is added as well, so the list is never empty and euid 0 is still seen
    // when getgroups fails.
    groups[count++] = getegid();
    // One group at a time: getgrgid's record is overwritten by the next call.
    for (int i = 0; i < count; ++i) {
        struct group* g = getgrgid(groups[i]);
        const char* name = g ? g->gr_name : nullptr;
        if (IsAdministratorAccount(geteuid(), &name, 1))
            return true;
    }
    return false;
}
