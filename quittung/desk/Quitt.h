#pragma once

#include "Receipt.h"
#include "ReceiptArchive.h"
#include "Services.h"
#include "SettingsDir.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <utility>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
struct ReceiptPrintData;

// The receipt form. Its controls are the receipt's only in-memory state; the
// settings files in the data folder hold what survives a restart.
class Quitt : public QMainWindow {
    Q_OBJECT
public:
    Quitt(Services services, SettingsDir dir, QWidget* parent = nullptr);

    // The load event: date, caption files, number, title word, rates, first-start hint.
    void startUp();
    void newReceipt();     // Command2
    void computeAmounts(); // Text9 receives the focus
    void showReceipt(const Receipt& receipt);

    const SettingsDir& dir() const { return dir_; }
    Services services() const { return services_; }
    static QString windowTitleText();

signals:
    void programEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the form (Quitt.cpp).
    void createControls();
    QWidget* layoutControls();
    void createMenu();
    void setTabOrder();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& text);
    // Field behaviour (Quitt_fields.cpp).
    using AmountControl = std::pair<QLineEdit*, QString Amounts::*>;
    std::array<AmountControl, 7> amountControls() const; // each with the field it shows
    Amounts formAmounts() const;                         // as the amount controls hold them
    void watchFields();
    void setFocusColour(QWidget* field, bool focused);
    void checkWholeMarks();
    void onTitleChanged(const QString& text);
    void showDirectHelp(QObject* watched);
    bool listedChildAt(QWidget* widget, const QPoint& at) const;
    // Commands (Quitt_commands.cpp, Quitt_print.cpp), reached through the buttons and menu.
    void save();            // Command1
    void print(int copies); // Command5, Command7
    void rename(const QString& menuName);
    void endProgram();
    void applyCaption(const QString& file, const QString& text);
    QList<QWidget*> captionTargets(const QString& file) const;
    void message(const QString& text);
    ReceiptPrintData printData() const;
    QString askPdfFile();
    // Windows opened from here (Quitt_windows.cpp).
    void openOwnData();
    void openFontChoice();
    void openListEditor(bool payers);
    void openAbout();
    void openSearch(bool deleting);
    void showDialog(QWidget* dialog);
    // False, after saying why, when the file exists but cannot be read whole.
    bool editable(const QString& file, const QString& title);

    Services services_;
    SettingsDir dir_;
    ReceiptArchive archive_;

    // Controls, named as on the form; each carries that name as its objectName.
    QComboBox* Combo1_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLineEdit* Text8_ = nullptr;
    QLineEdit* Text6_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLineEdit* Text4_ = nullptr;
    QLineEdit* Text5_ = nullptr;
    QLineEdit* Text9_ = nullptr;
    QComboBox* Combo3_ = nullptr;
    QComboBox* Combo4_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLabel* Label7_ = nullptr;
    QLabel* Label8_ = nullptr;
    QLabel* Label9_ = nullptr;
    QLabel* Label10_ = nullptr;
    QLabel* Label11_ = nullptr;
    QLabel* Label12_ = nullptr;
    QLabel* Label13_ = nullptr;
    QLabel* Label14_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QGroupBox* Frame4_ = nullptr;
    QGroupBox* Frame5_ = nullptr;
    QGroupBox* Frame6_ = nullptr;
    QGroupBox* Frame7_ = nullptr;
    QGroupBox* Frame8_ = nullptr;
    QGroupBox* Frame10_ = nullptr;
    QGroupBox* Frame11_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QPushButton* Command5_ = nullptr;
    QPushButton* Command6_ = nullptr;
    QPushButton* Command7_ = nullptr;
    QLabel* Image2_ = nullptr;
    QLineEdit* text1_ = nullptr;

    QHash<QObject*, QString> help_;
    QList<QWidget*> colouredFields_;
    QList<QWidget*> enterMovesOn_;
    QPointer<QWidget> about_;
    bool startedUp_ = false;
};
