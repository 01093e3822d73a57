// The note editor and the small rich-text field: content as rich text or
// plain text, selection and line operations, formats, pictures, the
// clipboard, the toolbar and page layout.

#include "RtfTestHelpers.h"

#include "platform/Fonts.h"
#include "richtext/CAutoRichEditCtrl.h"
#include "richtext/CRichEditToolbar.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "richtext/RtfMime.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextList>

using namespace Qt::StringLiterals;

using namespace corvane;
using namespace corvane::test;

// Qt Test runs each private slot as a test function, and runs init before and cleanup after every
// one, including every data row. Each test therefore starts with a new, shown editor and sees no
// text, selection, undo history or toolbar state from another test.
class TestRichEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contentIsRichOrPlain_data();
    void contentIsRichOrPlain();
    void wholeContentAndSelectionAsRichText();
    void replaceSelectionWithFormattedText();
    void selectedTextLengthAndSelection();
    void displayLinesAddUpToPositions();
    void replaceSelectionUndoable_data();
    void replaceSelectionUndoable();
    void spellingMarkAndItsRemoval();
    void paragraphAlignment();
    void fontForNewText();
    void everyEditIsReported();
    void embedPictureFile();
    void copyPutsPlainAndRichText();
    void pasteOfRichTextKeepsFormatting_data();
    void pasteOfRichTextKeepsFormatting();
    void toolbarCommands();
    void formattingKeys();
    void colourMenu();
    void fontListsKeepWindowsFaces();
    void autoRichEditField();
    void layoutPageByPage();

private:
    // Owned by the fixture: created in init, then deleted and reset to nullptr in cleanup, so it
    // is valid only while a test function runs.
    CRulerRichEditCtrl *editor_ = nullptr;
    // The tests reach text, selection and RTF calls through this inner control, while the toolbar
    // and contentChanged belong to the outer ruler editor.
    CRichEditCtrl &edit() { return editor_->GetRichEditCtrl(); }
    // Looks an action up by its object name on the toolbar; qFatal ends the whole run and names
    // the missing action, so a test never goes on with a null pointer.
    QAction *action(const QString &name)
    {
        QAction *a = editor_->toolbar()->action(name);
        if (!a)
            qFatal("no action %s", qPrintable(name));
        return a;
    }
};

void TestRichEdit::init()
{
    editor_ = new CRulerRichEditCtrl;
    // Showing the editor and waiting for it to be exposed gives layout, focus, key and mouse
    // events a real window; the fixed 600 by 400 size keeps line wrapping the same from run to
    // run.
    editor_->resize(600, 400);
    editor_->show();
    // If the window is not exposed within the default timeout, QVERIFY fails before any editing
    // takes place.
    QVERIFY(QTest::qWaitForWindowExposed(editor_));
}

void TestRichEdit::cleanup()
{
    delete editor_;
    editor_ = nullptr;
}

// Rows cover both readings of stored text: rich text with a font table, rich text followed by a
// blank and a line feed, plain text, and plain text that holds "{\rtf1" after other words. In the
// line-end row CR LF, lone CR and LF each become one paragraph break, so "one
// two\r\nthree\rfour\nfive" gives four lines.
void TestRichEdit::contentIsRichOrPlain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<bool>("boldSecondWord");
    QTest::newRow("rich text") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one \\b two\\b0\\par}"
                               << "one two" << true;
    QTest::newRow("rich text stored with its blank and line feed") << "{\\rtf1 one \\b two\\b0\\par}\n \n"
                                                                   << "one two" << true;
    QTest::newRow("plain text") << "Data not yet entered."
                                << "Data not yet entered." << false;
    QTest::newRow("plain text with line ends") << "one two\r\nthree\rfour\nfive"
                                               << "one two\nthree\nfour\nfive" << false;
    QTest::newRow("plain text that mentions rtf") << "see {\\rtf1 \\b two}"
                                                  << "see {\\rtf1 \\b two}" << false;
    // Characters Windows-1252 lacks reach the reader whole, never as "?".
    QTest::newRow("rich text with characters beyond the code page")
        << QStringLiteral("{\\rtf1 Wa\u0142\u0119sa \\b two\\b0\\par}") << QStringLiteral("Wa\u0142\u0119sa two")
        << true;
}

// SetRTF chooses between parsing and literal text. A bold "two" tells a parsed document apart from
// text shown as typed, and the last check requires loading to leave no undo step.
void TestRichEdit::contentIsRichOrPlain()
{
    QFETCH(QString, text);
    QFETCH(bool, boldSecondWord);
    edit().SetRTF(text);
    QTEST(edit().toPlainText(), "plain");
    // Any weight at or above QFont::Bold counts as bold, so a heavier weight for \b still passes.
    const bool bold = FormatOf(*edit().document(), QStringLiteral("two")).fontWeight() >= QFont::Bold;
    QCOMPARE(bold, boldSecondWord);
    QVERIFY(!edit().document()->isUndoAvailable());
}

void TestRichEdit::wholeContentAndSelectionAsRichText()
{
    edit().SetRTF(QString::fromLatin1(Fixture(QStringLiteral("richedit20_note.rtf"))));
    const QString whole = edit().GetRTF();
    // The RTF of the whole document must be recognised as rich text and must read back to the same
    // Describe output as the live document.
    QVERIFY(IsRichText(whole));
    QCOMPARE(Describe(*ReadRtf(whole.toLatin1())), Describe(*edit().document()));

    const QTextCursor found = edit().document()->find(QStringLiteral("calm"));
    // The range comes from QTextDocument::find, so the selection covers exactly "calm" wherever
    // the fixture puts it.
    edit().SetSel(found.selectionStart(), found.selectionEnd());
    // GetSelectionRTF must write only the selected range and keep its bold.
    const auto part = ReadRtf(edit().GetSelectionRTF().toLatin1());
    QCOMPARE(part->toPlainText(), QStringLiteral("calm"));
    QVERIFY(FormatOf(*part, QStringLiteral("calm")).fontWeight() >= QFont::Bold);
}

void TestRichEdit::replaceSelectionWithFormattedText()
{
    // "ab" loads as plain text, and the empty selection at 1 puts the insertion point between "a"
    // and "b".
    edit().SetRTF(QStringLiteral("ab"));
    edit().SetSel(1, 1);
    // The fragment's closing \par adds no paragraph: the text stays one line, "axb", and the
    // italic reaches only "x".
    edit().ReplaceSelRTF(QStringLiteral("{\\rtf1 \\i x\\i0\\par}"));
    QCOMPARE(edit().toPlainText(), QStringLiteral("axb"));
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("x")).fontItalic());
    QVERIFY(!FormatOf(*edit().document(), QStringLiteral("b")).fontItalic());
}

void TestRichEdit::selectedTextLengthAndSelection()
{
    // Each paragraph end and line break counts as one character, but the final paragraph end does
    // not: 5 ("first") + 1 + 6 ("second") + 1 + 5 ("third") = 18.
    edit().SetRTF(QStringLiteral("{\\rtf1 first\\par second\\line third\\par}"));
    QCOMPARE(edit().GetTextLength(), 18);
    // An end of -1 selects to the end of the text. In the selected text a paragraph end shows as
    // "\r" and a line break as "\v".
    edit().SetSel(3, -1);
    QCOMPARE(edit().GetSelText(), QStringLiteral("st\rsecond\vthird"));
    int start = 0, end = 0;
    edit().GetSel(start, end);
    QCOMPARE(start, 3);
    QCOMPARE(end, 18);
    // An end past the text is held at the text length, so 0 to 999 still yields 18 characters.
    edit().SetSel(0, 999);
    QCOMPARE(edit().GetSelText().size(), 18);
    // A start of -1 leaves no text selected, even with an end of 0.
    edit().SetSel(-1, 0);
    QCOMPARE(edit().GetSelText(), QString());
}

// GetLine works on display lines, not on paragraphs. The line lengths must add up to
// GetTextLength, and joined together the lines must equal the plain text with each paragraph end
// written as "\r". So every paragraph end belongs to the line it closes, and no character is
// counted twice.
void TestRichEdit::displayLinesAddUpToPositions()
{
    // Narrowing the outer editor after init makes the forty-word paragraph wrap onto several
    // display lines.
    editor_->resize(220, 300);
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    // Plain text with "\n" gives four paragraphs. The empty one between "short" and "end" is a
    // display line that holds only its "\r".
    edit().SetRTF(words + QStringLiteral("\nshort\n\nend"));
    const int count = edit().GetLineCount();
    QVERIFY2(count > 5, qPrintable(QString::number(count))); // the long paragraph wraps
    int total = 0;
    QString joined;
    for (int i = 0; i < count; ++i) {
        const QString line = edit().GetLine(i);
        total += line.size();
        joined += line;
    }
    QCOMPARE(total, edit().GetTextLength());
    QCOMPARE(joined, edit().toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')));
    QCOMPARE(edit().GetLine(count - 1), QStringLiteral("end"));
    QCOMPARE(edit().GetLine(count - 2), QStringLiteral("\r"));
    // A line index equal to the count is out of range and yields an empty string.
    QCOMPARE(edit().GetLine(count), QString());
}

// Runs the same replacement once with an undo step and once without.
void TestRichEdit::replaceSelectionUndoable_data()
{
    QTest::addColumn<bool>("canUndo");
    QTest::newRow("undoable") << true;
    QTest::newRow("not undoable") << false;
}

void TestRichEdit::replaceSelectionUndoable()
{
    QFETCH(bool, canUndo);
    // "Patient is " is 11 characters long, so 11 to 15 selects "calm".
    edit().SetRTF(QStringLiteral("Patient is calm"));
    edit().SetSel(11, 15);
    // The "\r\n" in the replacement becomes one paragraph break.
    edit().ReplaceSel(QStringLiteral("settled\r\nnow"), canUndo);
    QCOMPARE(edit().toPlainText(), QStringLiteral("Patient is settled\nnow"));
    // SetRTF leaves no undo step, so undo is available only if ReplaceSel recorded one.
    QCOMPARE(edit().document()->isUndoAvailable(), canUndo);
    if (canUndo) {
        edit().undo();
        QCOMPARE(edit().toPlainText(), QStringLiteral("Patient is calm"));
    }
}

void TestRichEdit::spellingMarkAndItsRemoval()
{
    edit().SetRTF(QStringLiteral("the pateint is here"));
    // 4 to 11 selects "pateint".
    edit().SetSel(4, 11);
    RichCharFormat mark;
    // The mask chooses which fields of the RichCharFormat SetSelectionCharFormat applies.
    mark.mask = RichCharFormat::Colour | RichCharFormat::Underline;
    mark.colour = QColor(255, 0, 0);
    mark.underline = QTextCharFormat::DotLine;
    edit().SetSelectionCharFormat(mark);
    const QString rtf = edit().GetRTF();
    QVERIFY(rtf.contains(QLatin1String("\\uld")));
    QVERIFY(rtf.contains(QLatin1String("\\red255\\green0\\blue0;")));
    const RichCharFormat read = edit().GetSelectionCharFormat();
    QCOMPARE(read.underline, QTextCharFormat::DotLine);
    QCOMPARE(read.colour, QColor(255, 0, 0));

    // Clearing the check: the whole text black, no underline.
    edit().SetSel(0, -1);
    RichCharFormat clear;
    // Underline is in the mask but left at its default value, which must clear the dotted
    // underline.
    clear.mask = RichCharFormat::Colour | RichCharFormat::Underline;
    clear.colour = QColor(0, 0, 0);
    edit().SetSelectionCharFormat(clear);
    const QTextCharFormat after = FormatOf(*edit().document(), QStringLiteral("pateint"));
    QCOMPARE(after.underlineStyle(), QTextCharFormat::NoUnderline);
    QCOMPARE(after.foreground().color(), QColor(0, 0, 0));

    // The automatic colour takes the colour off again.
    RichCharFormat automatic;
    // Colour is in the mask but left unset. This must remove the foreground property altogether
    // rather than set black, and the colour table is then written with only its empty first entry.
    automatic.mask = RichCharFormat::Colour;
    edit().SetSelectionCharFormat(automatic);
    QVERIFY(!FormatOf(*edit().document(), QStringLiteral("pateint")).hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(edit().GetRTF().contains(QLatin1String("{\\colortbl ;}")));
}

void TestRichEdit::paragraphAlignment()
{
    // "one\n" ends at 3, so 5 lies inside "two" and 9 inside "three". A selection that touches two
    // paragraphs must centre both whole paragraphs and leave the first one alone.
    edit().SetRTF(QStringLiteral("one\ntwo\nthree"));
    edit().SetSel(5, 9);
    edit().SetParagraphAlignment(Qt::AlignHCenter);
    QCOMPARE(edit().document()->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter, Qt::Alignment());
    QCOMPARE(edit().document()->findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(edit().document()->findBlockByNumber(2).blockFormat().alignment(), Qt::AlignHCenter);
    // Centred paragraphs are written with \pard\qc.
    QVERIFY(edit().GetRTF().contains(QLatin1String("\\pard\\qc")));
}

void TestRichEdit::fontForNewText()
{
    // In an empty document the default font is what typed text takes. 12 points are written as
    // \fs24 in half points; the test also accepts output with no \fs at all.
    edit().SetRTF(QString());
    edit().SetDefaultFont(QStringLiteral("Trebuchet MS"), 12);
    edit().setFocus();
    // Typing through key events, rather than loading with SetRTF, checks the font the control
    // gives to new input.
    QTest::keyClicks(&edit(), QStringLiteral("Note"));
    const QString rtf = edit().GetRTF();
    QVERIFY2(rtf.contains(QLatin1String("\\fcharset0 Trebuchet MS;")), qPrintable(rtf));
    QVERIFY2(rtf.contains(QLatin1String("\\fs24")) || !rtf.contains(QLatin1String("\\fs")), qPrintable(rtf));
    QCOMPARE(ReadRtf(rtf.toLatin1())->toPlainText(), QStringLiteral("Note"));
    QCOMPARE(FaceOf(FormatOf(*ReadRtf(rtf.toLatin1()), QStringLiteral("Note"))), QStringLiteral("Trebuchet MS"));

    // A selection keeps its own face.
    edit().SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 kept}"));
    edit().SetSel(0, 4);
    edit().SetDefaultFont(QStringLiteral("Tahoma"), 9);
    QCOMPARE(FaceOf(FormatOf(*edit().document(), QStringLiteral("kept"))), QStringLiteral("Arial"));
}

void TestRichEdit::everyEditIsReported()
{
    // contentChanged comes from the outer ruler editor, while the key and click signals come from
    // the inner control.
    QSignalSpy changes(editor_, &CRulerRichEditCtrl::contentChanged);
    QSignalSpy keys(&edit(), &CRichEditCtrl::keyReleased);
    QSignalSpy clicks(&edit(), &CRichEditCtrl::leftButtonClicked);
    edit().SetRTF(QStringLiteral("abc"));
    QVERIFY(changes.count() > 0);
    changes.clear();
    edit().setFocus();
    // One keyClick sends a press and a release, which gives exactly one keyReleased.
    QTest::keyClick(&edit(), Qt::Key_X);
    QVERIFY(changes.count() > 0);
    QCOMPARE(keys.count(), 1);
    changes.clear();
    // The first Bold acts with no selection, after the typed "x". The second bolds the first two
    // characters, and together they must report a change.
    action(QStringLiteral("actionBold"))->trigger();
    edit().SetSel(0, 2);
    action(QStringLiteral("actionBold"))->trigger();
    QVERIFY(changes.count() > 0);
    // A click at 10,10 in the viewport must give exactly one leftButtonClicked.
    QTest::mouseClick(edit().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 1);
}

void TestRichEdit::embedPictureFile()
{
    // QTemporaryDir removes the directory and every file written into it when it goes out of
    // scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SoapNote.bmp"));
    QImage banner(63, 4, QImage::Format_RGB32);
    banner.fill(QColor(10, 20, 200));
    // The picture is saved as a BMP, yet the document must write it as PNG data (\pngblip).
    QVERIFY(banner.save(path, "BMP"));
    edit().SetRTF(QStringLiteral("note"));
    edit().SetSel(4, 4);
    QVERIFY(edit().InsertPictureFile(path));
    QCOMPARE(ImageCount(*edit().document()), 1);
    const QString rtf = edit().GetRTF();
    QVERIFY(rtf.contains(QLatin1String("\\pngblip")));
    const auto back = ReadRtf(rtf.toLatin1());
    QCOMPARE(ImageCount(*back), 1);
    // A missing file and a file that is not an image both return false and leave the single
    // picture in place.
    QVERIFY(!edit().InsertPictureFile(dir.filePath(QStringLiteral("missing.bmp"))));
    const QString text = dir.filePath(QStringLiteral("text.bmp"));
    QVERIFY(WriteAll(text, "not a picture"));
    QVERIFY(!edit().InsertPictureFile(text));
    QCOMPARE(ImageCount(*edit().document()), 1);
}

// Copy must publish the selection as plain text and as RTF under three type names. Each of these
// must read back to the same text with "calm" still bold.
void TestRichEdit::copyPutsPlainAndRichText()
{
    edit().SetRTF(QString::fromLatin1(Fixture(QStringLiteral("richedit20_note.rtf"))));
    const QTextCursor found = edit().document()->find(QStringLiteral("calm, oriented"));
    edit().SetSel(found.selectionStart(), found.selectionEnd());
    edit().setFocus();
    // Ctrl+C goes through the control's key handling, so this covers the shortcut as well as the
    // copy.
    QTest::keyClick(&edit(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), QStringLiteral("calm, oriented"));
    for (const QString &type :
        { QStringLiteral("text/rtf"), QStringLiteral("application/rtf"), QStringLiteral("Rich Text Format") }) {
        QVERIFY2(mime->hasFormat(type), qPrintable(type));
        const auto doc = ReadRtf(mime->data(type));
        QCOMPARE(doc->toPlainText(), QStringLiteral("calm, oriented"));
        QVERIFY(FormatOf(*doc, QStringLiteral("calm")).fontWeight() >= QFont::Bold);
    }
}

// Each row offers the same fixture under one type name, text/richtext included.
void TestRichEdit::pasteOfRichTextKeepsFormatting_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("text/rtf") << "text/rtf";
    QTest::newRow("application/rtf") << "application/rtf";
    QTest::newRow("Rich Text Format") << "Rich Text Format";
    QTest::newRow("text/richtext") << "text/richtext";
}

void TestRichEdit::pasteOfRichTextKeepsFormatting()
{
    QFETCH(QString, type);
    auto *mime = new QMimeData;
    mime->setData(type, Fixture(QStringLiteral("word_referral.rtf")));
    // The plain text must not be what gets pasted: the expected text starts with the fixture's
    // heading instead.
    mime->setText(QStringLiteral("plain fallback"));
    // The clipboard takes ownership of the QMimeData, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    edit().SetRTF(QStringLiteral("before "));
    edit().SetSel(7, 7);
    edit().paste();
    // Pasting at the end of "before " makes the fixture's first paragraph join the existing one.
    QVERIFY(edit().toPlainText().startsWith(QStringLiteral("before Referral Letter")));
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("Referral")).fontWeight() >= QFont::Bold);
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("well")).fontItalic());
    QCOMPARE(ImageCount(*edit().document()), 1);
    // The pasted picture survives the next save.
    QCOMPARE(ImageCount(*ReadRtf(edit().GetRTF().toLatin1())), 1);
}

void TestRichEdit::toolbarCommands()
{
    // Object names and labels are paired by index, so both lists must keep the same order and
    // length.
    const QStringList names { u"actionBold"_s, u"actionItalic"_s, u"actionUnderline"_s, u"actionAlignLeft"_s,
        u"actionAlignCenter"_s, u"actionAlignRight"_s, u"actionIndent"_s, u"actionOutdent"_s, u"actionBullet"_s };
    const QStringList texts { u"Bold"_s, u"Italic"_s, u"Underline"_s, u"Align left"_s, u"Align center"_s,
        u"Align right"_s, u"Indent"_s, u"Outdent"_s, u"Bullet"_s };
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(action(names.at(i))->text(), texts.at(i));

    edit().SetRTF(QStringLiteral("alpha beta\ngamma"));
    edit().SetSel(0, 5);
    // Bold, italic and underline are applied to "alpha" (0 to 5). After that, the checked state of
    // the Bold action must follow the weight of the selection.
    action(QStringLiteral("actionBold"))->trigger();
    action(QStringLiteral("actionItalic"))->trigger();
    action(QStringLiteral("actionUnderline"))->trigger();
    QTextCharFormat f = FormatOf(*edit().document(), QStringLiteral("alpha"));
    QVERIFY(f.fontWeight() >= QFont::Bold && f.fontItalic() && f.fontUnderline());
    QVERIFY(action(QStringLiteral("actionBold"))->isChecked());
    // A second Bold on a bold selection removes the bold; "beta" was never selected and stays
    // normal.
    action(QStringLiteral("actionBold"))->trigger();
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("alpha")).fontWeight() < QFont::Bold);
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("beta")).fontWeight() < QFont::Bold);

    // The alignment actions act on the paragraph that holds the selection, here the first one.
    action(QStringLiteral("actionAlignRight"))->trigger();
    QCOMPARE(edit().document()->firstBlock().blockFormat().alignment(), Qt::AlignRight);
    action(QStringLiteral("actionAlignCenter"))->trigger();
    QCOMPARE(edit().document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    action(QStringLiteral("actionAlignLeft"))->trigger();
    QCOMPARE(edit().document()->firstBlock().blockFormat().alignment(), Qt::AlignLeft);

    edit().SetSel(0, -1);
    // Two Indent steps give 96 layout pixels, which the writer stores as \li1440 twips. At 1440
    // twips and 96 pixels per inch, that is 15 twips per pixel.
    action(QStringLiteral("actionIndent"))->trigger();
    action(QStringLiteral("actionIndent"))->trigger();
    QCOMPARE(edit().document()->lastBlock().blockFormat().leftMargin(), 96.0);
    QVERIFY(edit().GetRTF().contains(QLatin1String("\\li1440")));
    // Three Outdents after two Indents must stop at a margin of 0 rather than go negative.
    for (int i = 0; i < 3; ++i)
        action(QStringLiteral("actionOutdent"))->trigger();
    QCOMPARE(edit().document()->firstBlock().blockFormat().leftMargin(), 0.0);

    // With the whole text selected, one Bullet puts both paragraphs into the same disc list,
    // written with \pnlvlblt. A second Bullet takes both paragraphs out again.
    action(QStringLiteral("actionBullet"))->trigger();
    QTextList *list = edit().document()->firstBlock().textList();
    QVERIFY(list);
    QCOMPARE(edit().document()->lastBlock().textList(), list);
    QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
    QVERIFY(edit().GetRTF().contains(QLatin1String("\\pnlvlblt")));
    action(QStringLiteral("actionBullet"))->trigger();
    QVERIFY(!edit().document()->firstBlock().textList());
    QVERIFY(!edit().document()->lastBlock().textList());
}

void TestRichEdit::formattingKeys()
{
    // The shortcut keys act like the toolbar: Ctrl+B and Ctrl+U format "alpha" and Ctrl+E centres
    // the paragraph. None of them inserts a character, as the final text check shows.
    edit().SetRTF(QStringLiteral("alpha beta"));
    edit().SetSel(0, 5);
    edit().setFocus();
    QTest::keyClick(&edit(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&edit(), Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(&edit(), Qt::Key_E, Qt::ControlModifier);
    const QTextCharFormat f = FormatOf(*edit().document(), QStringLiteral("alpha"));
    QVERIFY(f.fontWeight() >= QFont::Bold);
    QVERIFY(f.fontUnderline());
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("beta")).fontWeight() < QFont::Bold);
    QCOMPARE(edit().document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    QTest::keyClick(&edit(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(FormatOf(*edit().document(), QStringLiteral("alpha")).fontWeight() < QFont::Bold);
    QCOMPARE(edit().toPlainText(), QStringLiteral("alpha beta"));
}

void TestRichEdit::colourMenu()
{
    // 0 to 6 selects "colour".
    edit().SetRTF(QStringLiteral("colour me"));
    edit().SetSel(0, 6);
    // The menu and its actions are found by object name, so renaming them breaks these lookups.
    auto *menu = editor_->toolbar()->findChild<QMenu *>(QStringLiteral("colourMenu"));
    QVERIFY(menu);
    QAction *red = menu->findChild<QAction *>(QStringLiteral("actionColourRed"));
    QVERIFY(red);
    red->trigger();
    QCOMPARE(FormatOf(*edit().document(), QStringLiteral("colour")).foreground().color(), QColor(255, 0, 0));

    QColor offered;
    // The chooser replaces the colour dialog. It receives the current colour of the selection as
    // its initial value, and its return value is applied.
    editor_->SetColourChooser([&offered](const QColor &initial, QWidget *) {
        offered = initial;
        return QColor(1, 2, 3);
    });
    QAction *more = menu->findChild<QAction *>(QStringLiteral("actionMoreColours"));
    QCOMPARE(more->text(), QStringLiteral("More Colours..."));
    more->trigger();
    QCOMPARE(offered, QColor(255, 0, 0));
    QCOMPARE(FormatOf(*edit().document(), QStringLiteral("colour")).foreground().color(), QColor(1, 2, 3));

    // An invalid QColor from the chooser counts as a cancel, and the colour chosen before stays.
    // This lambda captures nothing, so the chooser the editor still holds at cleanup does not
    // refer to the local offered.
    editor_->SetColourChooser([](const QColor &, QWidget *) { return QColor(); }); // cancelled
    more->trigger();
    QCOMPARE(FormatOf(*edit().document(), QStringLiteral("colour")).foreground().color(), QColor(1, 2, 3));

    // Automatic removes the foreground property rather than setting some colour.
    QAction *automatic = menu->findChild<QAction *>(QStringLiteral("actionColourAutomatic"));
    QCOMPARE(automatic->text(), QStringLiteral("Automatic"));
    automatic->trigger();
    QVERIFY(!FormatOf(*edit().document(), QStringLiteral("colour")).hasProperty(QTextFormat::ForegroundBrush));
}

void TestRichEdit::fontListsKeepWindowsFaces()
{
    edit().SetRTF(QStringLiteral("face"));
    edit().SetSel(0, 4);
    QComboBox *names = editor_->toolbar()->fontNameList();
    QVERIFY(names->findText(QStringLiteral("Calibri")) >= 0);
    names->setCurrentIndex(names->findText(QStringLiteral("Calibri")));
    // Emitting textActivated does what a user's pick in the list does; setCurrentIndex alone does
    // not emit this signal.
    emit names->textActivated(QStringLiteral("Calibri"));
    const QTextCharFormat f = FormatOf(*edit().document(), QStringLiteral("face"));
    // The format holds the chosen face first and its FreeFamilyFor face second, so layout can fall
    // back while the chosen name is kept.
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    QCOMPARE(families.value(0), QStringLiteral("Calibri"));
    QCOMPARE(families.value(1), FreeFamilyFor(QStringLiteral("Calibri")));
    // Shown in the stand-in where the face itself is not installed.
    if (!QFontDatabase::hasFamily(QStringLiteral("Calibri"))
        && QFontDatabase::hasFamily(FreeFamilyFor(QStringLiteral("Calibri"))))
        QCOMPARE(QFontInfo(f.font()).family(), FreeFamilyFor(QStringLiteral("Calibri")));
    QComboBox *sizes = editor_->toolbar()->fontSizeList();
    // 14 points are written as \fs28 in half points, and the second family name must not reach the
    // RTF.
    emit sizes->textActivated(QStringLiteral("14"));
    QCOMPARE(FormatOf(*edit().document(), QStringLiteral("face")).fontPointSize(), 14.0);
    const QString rtf = edit().GetRTF();
    QVERIFY(rtf.contains(QLatin1String("Calibri;")));
    QVERIFY(!rtf.contains(FreeFamilyFor(QStringLiteral("Calibri"))));
    QVERIFY(rtf.contains(QLatin1String("\\fs28")));
    edit().SetSel(1, 2);
    // Moving the selection must update both lists. QTRY_COMPARE retries until its timeout before
    // it fails.
    QTRY_COMPARE(names->currentText(), QStringLiteral("Calibri"));
    QCOMPARE(sizes->currentText(), QStringLiteral("14"));
}

void TestRichEdit::autoRichEditField()
{
    // The small field is used without a window. SetSelectionBold switches bold on or off for the
    // selection, and SelectionIsBold reports the state.
    CAutoRichEditCtrl field;
    field.SetRTF(QStringLiteral("Probable Disorder"));
    field.SetSel(0, 8);
    QVERIFY(!field.SelectionIsBold());
    field.SetSelectionBold();
    QVERIFY(field.SelectionIsBold());
    QVERIFY(FormatOf(*field.document(), QStringLiteral("Probable")).fontWeight() >= QFont::Bold);
    field.SetSelectionBold();
    QVERIFY(!field.SelectionIsBold());
    field.SetSel(0, -1);
    // A face change over the whole field must reach the font table, while the text reads back
    // unchanged.
    field.SetFontName(QStringLiteral("Tahoma"));
    const QString rtf = field.GetRTF();
    QVERIFY(rtf.contains(QLatin1String("Tahoma;")));
    QCOMPARE(ReadRtf(rtf.toLatin1())->toPlainText(), QStringLiteral("Probable Disorder"));
}

void TestRichEdit::layoutPageByPage()
{
    QString text;
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("Line %1 of a long note.\n").arg(i);
    edit().SetRTF(text);
    // Every page is drawn into the same image, and page.fill clears it before each FormatRange
    // call.
    QImage page(816, 1056, QImage::Format_RGB32);
    QPainter painter(&page);
    // The rectangle starts 115 pixels down and is 886 + 13 - 115 = 784 pixels high.
    const QRectF rect(75, 115, 643, 886 + 13 - 115);
    int from = 0;
    QList<int> starts;
    // FormatRange draws from a position and returns where the next page starts. The 50-page cap
    // ends the loop if that position stops moving forward.
    while (from < edit().GetTextLength() && starts.size() < 50) {
        starts << from;
        page.fill(Qt::white);
        from = edit().FormatRange(&painter, rect, from);
    }
    painter.end();
    // The pages must end exactly at the end of the text, and 150 lines must not fit on one page.
    QCOMPARE(from, edit().GetTextLength());
    QVERIFY(starts.size() >= 2);
    // Pages start at line starts.
    for (int start : starts)
        QVERIFY(start == 0 || edit().document()->findBlock(start).position() == start);
}

QTEST_MAIN(TestRichEdit)
#include "test_richedit.moc"
