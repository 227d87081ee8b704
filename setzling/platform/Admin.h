#pragma once
#include <sys/types.h>

// The administrator rule: effective user id 0, or membership in "sudo", "wheel" or "admin".
bool IsAdministratorAccount(uid_t effectiveUser, const char* const* groupNames, int count);
bool CurrentUserIsAdministrator();
