#pragma once

#include "exchange/logic/EntryExport.h"
#include "shell/window/WindowServices.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace mw {

// The export of sites: five formats, the chosen one kept in the settings. The
// explorer hands over what is selected; the window asks for the file and writes it.
class frmExport_Sites : public QDialog {
    Q_OBJECT

public:
    frmExport_Sites(WindowServices services, ExportSelection selection, bool bookmarksPossible,
                    QWidget* parent = nullptr);

    void cmExport_Click();
    void setVisible(bool visible) override;

private:
    void buildWindow();
    // The file (or, for shortcuts, the folder) to write; empty when cancelled.
    QString chooseTarget(int format);
    void write(int format, const QString& target);
    ExportTexts exportTexts() const;

    WindowServices s_;
    ExportSelection selection_;
    bool onTopApplied_ = false;

    QGroupBox* fraExportAs = nullptr;
    std::array<QRadioButton*, 5> optSaveAsWhat{};
    QPushButton* cmExport = nullptr;
    QPushButton* cmHelp = nullptr;
    QPushButton* cmCancel = nullptr;
};

} // namespace mw
