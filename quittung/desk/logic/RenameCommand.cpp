/*
 * Builds once the fixed list of menu commands that each rename a form label or setting. Each
 * command holds eight texts, among them its menu name, menu text, prompt, settings file, default
 * word and cancel message. Most entries come from one helper that derives the prompt and cancel
 * message from the word. find picks a command by its menu name.
 */
#include "RenameCommand.h"

namespace {

// Shared by label() and the VAT-rate command as their fourth and eighth texts.
const QString Setup = QStringLiteral("Quittungs-Einrichtung");
const QString Setting = QStringLiteral("Einrichten");

// Builds the common form: the prompt "Statt <word> bitte folgende Bezeichnung:", the word as the
// default, and a cancel message naming what is reset. arg() fills its placeholders in one pass, so
// the "%" in "%MWSt" stays plain text.
RenameCommand label(const QString& menu, const QString& menuText, const QString& word,
                    const QString& file, const QString& what) {
    return {menu,
            menuText,
            QStringLiteral("Statt <%1> bitte folgende Bezeichnung:").arg(word),
            Setup,
            file,
            word,
            QStringLiteral("Abbruch der Eingabe setzt %1 auf <%2>!").arg(what, word),
            Setting};
}

} // namespace

const QList<RenameCommand>& RenameCommand::all() {
    // Built on the first call only and kept for the program's life, so the pointers returned by
    // find stay valid.
    static const QList<RenameCommand> commands = [] {
        QList<RenameCommand> c;
        // These four are written out in full because at least one of their texts differs from what
        // label() builds.
        c.append({"wahrung", "&Währung <DM> ändern",
                  "Statt <DM> bitte folgende Bezeichnung:", "Währung", "dm.dat", "DM",
                  "Abbruch der Eingabe setzt das Wort auf <DM>!", "Währung"});
        c.append({"wahrungpf", "W&ährung <Pf> ändern",
                  "Statt <PF> bitte folgende Bezeichnung:", "Währung", "pf.dat", "Pf",
                  "Abbruch der Eingabe setzt das Wort auf <Pf>!", "Währung"});
        c.append({"mwständern", "Mehrwertsteuer-Satz ändern",
                  "Geben Sie den Prozentsatz (z.B.: 9) in Zahlen ein:", Setup, "mwst.dat", "15",
                  "Abbruch der Eingabe setzt den Prozentsatz auf 15!", Setting});
        c.append({"stattquitt", "Die Bezeichnung <Quittung> ändern",
                  "Bitte geben Sie das Wort ein, welches statt <Quittung> verwendet werden soll:",
                  "Quittung", "quitname.dat", "Quittung",
                  "Abbruch der Eingabe setzt das Wort auf <Quittung>!", "Quittungs-Bezeichnung"});
        // Each label() call passes the word and then its file, plus "das Wort" or "die Zeile" for
        // the cancel message.
        c.append(label("nettoändern", "Die Bezeichnung <netto> ändern", "netto", "netto.dat",
                       "das Wort"));
        c.append(
            label("bezmwst", "Die Bezeichnung <%MWSt> ändern", "%MWSt", "mwstbez.dat", "das Wort"));
        c.append(label("gesamtiändern", "Die Bezeichnung <gesamt> ändern", "gesamt", "gesamtt.dat",
                       "das Wort"));
        c.append(label("gesamtändern", "Die Bezeichnung <Gesamtbetrag in Worten> ändern",
                       "Gesamtbetrag in Worten:", "worten.dat", "die Zeile"));
        c.append(label("pfändern", "Die Bezeichnung <Pfennige wie oben> ändern",
                       "Pfennige wie oben", "wieoben.dat", "die Zeile"));
        RenameCommand payer = label("betragvon", "Die Bezeichnung <Betrag erhalten von:> ändern",
                                    "Betrag erhalten von:", "betragv.dat", "die Zeile");
        // This one message was always worded without its closing ">!".
        payer.cancelMessage =
            QStringLiteral("Abbruch der Eingabe setzt die Zeile auf <Betrag erhalten von:");
        c.append(payer);
        c.append(label("fuerändern", "Die Bezeichnung <für:> ändern", "für:", "fuerbez.dat",
                       "das Wort"));
        c.append(label("dankendändern", "Die Bezeichnung <dankend erhalten> ändern",
                       "dankend erhalten", "danke.dat", "die Zeile"));
        c.append(label("plzändern", "Die Bezeichnung <PLZ/Ort:> ändern", "PLZ/Ort:", "plzort.dat",
                       "die Zeile"));
        c.append(label("datumändern", "Die Bezeichnung <Datum:> ändern", "Datum:", "datum.dat",
                       "das Wort"));
        return c;
    }();
    return commands;
}

// A linear scan in which the first entry with that menu name wins; an unknown name gives nullptr.
const RenameCommand* RenameCommand::find(const QString& menuName) {
    for (const RenameCommand& c : all())
        if (c.menuName == menuName)
            return &c;
    return nullptr;
}
