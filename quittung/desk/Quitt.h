#pragma once

#include "Receipt.h"
#include "ReceiptArchive.h"
#include "Services.h"
#include "SettingsDir.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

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
    void newReceipt();      // Command2
    void save();            // Command1
    void print(int copies); // Command5, Command7
    void rename(const QString& menuName);
    void computeAmounts(); // Text9 receives the focus
    void showReceipt(const Receipt& receipt);
    void endProgram();

    const SettingsDir& dir() const { return m_dir; }
    Services services() const { return m_services; }
    static QString windowTitleText();

    // Controls, named as on the form.
    QComboBox* Combo1;
    QLabel* Label1;
    QLineEdit* Text8;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QComboBox* Combo2;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text9;
    QComboBox* Combo3;
    QComboBox* Combo4;
    QLineEdit* Text10;
    QLineEdit* Text11;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QGroupBox* Frame5;
    QGroupBox* Frame6;
    QGroupBox* Frame7;
    QGroupBox* Frame8;
    QGroupBox* Frame10;
    QGroupBox* Frame11;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QLabel* Image2;
    QLineEdit* text1;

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
    void watchFields();
    void setFocusColour(QWidget* field, bool focused);
    void checkWholeMarks();
    void onTitleChanged(const QString& text);
    void showDirectHelp(QObject* watched);
    // Commands (Quitt_commands.cpp, Quitt_print.cpp).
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

    Services m_services;
    SettingsDir m_dir;
    ReceiptArchive m_archive;
    QHash<QObject*, QString> m_help;
    QList<QWidget*> m_colouredFields;
    QList<QWidget*> m_enterMovesOn;
    QPointer<QWidget> m_about;
    bool m_startedUp = false;
};
