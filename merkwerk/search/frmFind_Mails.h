#pragma once

#include "frmFind.h"

namespace mw {

// The search window of the e-mail contacts: nine fields, seven columns.
class frmFind_Mails : public frmFind {
    Q_OBJECT
public:
    explicit frmFind_Mails(FindServices services, QWidget* parent = nullptr);
};

} // namespace mw
