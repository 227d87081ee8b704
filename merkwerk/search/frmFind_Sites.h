#pragma once

#include "frmFind.h"

namespace mw {

// The search window of the web sites: fields Name, URL, Owner, Comment.
class frmFind_Sites : public frmFind {
    Q_OBJECT
public:
    explicit frmFind_Sites(FindServices services, QWidget* parent = nullptr);
};

} // namespace mw
