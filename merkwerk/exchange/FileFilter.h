#pragma once

#include <QString>

namespace mw {

// A filter of the text table ("Label (*.A)|*.A|Other (*.B)|*.B") as the file dialogs
// take it ("Label (*.A);;Other (*.B)"). The first entry also offers defaultSuffix
// when its patterns lack it, so the dialog shows the files it writes.
QString QtFileFilter(const QString& tableFilter, const QString& defaultSuffix = {});

} // namespace mw
