/*
 * Builds each part's column set once, as a function-local static on the first call, and hands
 * every caller the same object for the rest of the program.
 */
#include "SearchColumns.h"

namespace mw {

const SearchColumns& SearchColumns::of(int part) {
    // "Comment" is the fourth of these fields counting from 1, hence commentField 4; the mail set
    // below lists Comment ninth and so carries 9.
    static const SearchColumns sites{{QStringLiteral("Name"), QStringLiteral("URL"),
                                      QStringLiteral("Owner"), QStringLiteral("Comment")},
                                     {QStringLiteral("URL"), QStringLiteral("Owner")},
                                     4,
                                     QStringLiteral("Site_Folders"),
                                     QStringLiteral("Sites")};
    static const SearchColumns mail{
        {QStringLiteral("Name"), QStringLiteral("Company"), QStringLiteral("Email"),
         QStringLiteral("Address"), QStringLiteral("Birthday"), QStringLiteral("Telephone"),
         QStringLiteral("Fax"), QStringLiteral("Homepage"), QStringLiteral("Comment")},
        {QStringLiteral("Email"), QStringLiteral("Company"), QStringLiteral("Homepage"),
         QStringLiteral("Telephone"), QStringLiteral("Birthday")},
        9,
        QStringLiteral("Email_Folders"),
        QStringLiteral("Emails")};
    // Any part other than 2, not only part 1, gets the sites set.
    return part == 2 ? mail : sites;
}

} // namespace mw
