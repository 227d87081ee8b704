/*
 * Builds a bare main window that carries the object names the command code looks up: a two-tab
 * part strip, a label, a splitter holding tree and list, and a named status bar. The tree gets a
 * folder with one site under it and the list gets two plain text rows; in each the first item is
 * current, so code that reads the selection has something to find.
 */
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// A bare explorer window: the named controls the command surface works with.
class TestWindow : public QMainWindow {
public:
    TestWindow() {
        // Tests and the command code find these widgets by object name, so each name set here must
        // match the one they ask for.
        setObjectName(QStringLiteral("frmMain"));
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        tsActivePart = new QTabBar(central);
        tsActivePart->setObjectName(QStringLiteral("tsActivePart"));
        tsActivePart->addTab(QStringLiteral("Homepages"));
        tsActivePart->addTab(QStringLiteral("Email"));
        lblSites = new QLabel(QStringLiteral("Contents"), central);
        lblSites->setObjectName(QStringLiteral("lblSites"));
        picSplitter = new QSplitter(central);
        picSplitter->setObjectName(QStringLiteral("picSplitter_1"));
        tvTopics = new QTreeWidget(picSplitter);
        tvTopics->setObjectName(QStringLiteral("tvTopics"));
        lvSites = new QListWidget(picSplitter);
        lvSites->setObjectName(QStringLiteral("lvSites"));
        layout->addWidget(tsActivePart);
        layout->addWidget(lblSites);
        layout->addWidget(picSplitter, 1);
        setCentralWidget(central);
        // statusBar() creates the bar on its first call; naming it at once gives it its name from
        // the start.
        statusBar()->setObjectName(QStringLiteral("sbInfoBar"));

        folder = new QTreeWidgetItem(tvTopics, {QStringLiteral("Folder")});
        site = new QTreeWidgetItem(folder, {QStringLiteral("Site")});
        // The folder is current, not the site beneath it.
        tvTopics->setCurrentItem(folder);
        lvSites->addItems({QStringLiteral("Folder"), QStringLiteral("Site")});
        lvSites->setCurrentRow(0);
        resize(640, 480);
    }

    // The widgets and items hang in the window's Qt parent chain and go with it; these public
    // pointers let tests reach them directly.
    QTabBar* tsActivePart;
    QLabel* lblSites;
    QSplitter* picSplitter;
    QTreeWidget* tvTopics;
    QListWidget* lvSites;
    QTreeWidgetItem* folder;
    QTreeWidgetItem* site;
};
