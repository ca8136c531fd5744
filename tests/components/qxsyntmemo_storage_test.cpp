// Form storage of the syntax editor: every published property written out through the
// meta-object and read into a fresh control gives the same control.
#include "qxsyntmemo_fixture.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariantMap>

namespace {

// A form writer that knows the control only through its meta-object: plain values as they
// are, gadget values (word lists, character styles) as their own properties, "WordList.Strings",
// "DelimiterStyle.TextColor"; a word list's Strings only when the list asks for it.
QVariantMap WriteForm(const QObject& O) {
    QVariantMap Form;
    const QMetaObject* M = O.metaObject();
    // Starting at the offset of TqxCustomMemo leaves out what QWidget and QObject declare; the
    // memo's own properties and those of classes derived from it are all walked.
    for (int i = TqxCustomMemo::staticMetaObject.propertyOffset(); i < M->propertyCount(); ++i) {
        const QMetaProperty P = M->property(i);
        const QVariant Value = P.read(&O);
        const QMetaObject* G = Value.metaType().metaObject();
        // A gadget without properties of its own (QFont) is a plain value.
        if (!G || !(Value.metaType().flags() & QMetaType::IsGadget) ||
            G->propertyCount() == G->propertyOffset()) {
            // The bare name, without a dot, is what tells ReadForm to write the value back
            // directly.
            Form.insert(P.name(), Value);
            continue;
        }
        const void* Gadget = Value.constData();
        // indexOfMethod gives -1 for a gadget without this method, such as a character style, and
        // the properties of such a gadget are then always written.
        const int IsStored = G->indexOfMethod("IsStringsStored()");
        if (IsStored >= 0) {
            bool Stored = false;
            EXPECT_TRUE(G->method(IsStored).invokeOnGadget(const_cast<void*>(Gadget),
                                                           Q_RETURN_ARG(bool, Stored)));
            if (!Stored)
                continue;
        }
        // One entry for each property the gadget itself declares, so a style is spread over
        // several keys that share the part before the dot.
        for (int k = G->propertyOffset(); k < G->propertyCount(); ++k)
            Form.insert(QString(P.name()) + '.' + G->property(k).name(),
                        G->property(k).readOnGadget(Gadget));
    }
    return Form;
}

// The reverse of WriteForm, again through the meta-object alone. The map hands out its keys in
// sorted order, so the setters run alphabetically and the result must not depend on the order of
// declaration. A failed ASSERT leaves only this function, and the calling test goes on.
void ReadForm(QObject& O, const QVariantMap& Form) {
    const QMetaObject* M = O.metaObject();
    for (auto It = Form.begin(); It != Form.end(); ++It) {
        const QStringList Path = It.key().split('.');
        // An unknown name gives index -1 and so an invalid property, which the next check reports
        // with its key.
        const QMetaProperty P = M->property(M->indexOfProperty(Path[0].toUtf8()));
        ASSERT_TRUE(P.isValid()) << It.key().toStdString();
        if (Path.size() == 1) {
            ASSERT_TRUE(P.write(&O, It.value())) << It.key().toStdString();
            continue;
        }
        // Reading gives a copy of the gadget, so changing one part of it does nothing to the
        // control until the whole value is written back. Reading anew for each key keeps the parts
        // that earlier keys of the same gadget have set.
        QVariant Value = P.read(&O);
        const QMetaObject* G = Value.metaType().metaObject();
        ASSERT_NE(G, nullptr);
        ASSERT_TRUE(G->property(G->indexOfProperty(Path[1].toUtf8()))
                        .writeOnGadget(Value.data(), It.value()))
            << It.key().toStdString();
        ASSERT_TRUE(P.write(&O, Value));
    }
}

} // namespace

TEST_F(SyntaxMemoTest, ConfiguredControlSurvivesWritingAndReadingItsProperties) {
    ProgramSetup();
    // The comment opened on the first line closes at the start of the second, so the colouring
    // checked at the end also depends on state carried between lines.
    memo->SetLinesText({"{ пока", "} ПОКА x:=1.5; // вверх", "<= 'a"});
    memo->SetReadOnly(true);
    memo->SetAutoIndent(false);
    memo->SetGutterColor(clYellow);
    memo->SetGutterWidth(20);
    memo->SetScrollBars(ssVertical);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(16);
    memo->SetFont(font);
    memo->SetBkColor(clSilver);
    memo->SetSelColor(clYellow);
    memo->SetSelBkColor(clMaroon);
    memo->SetHiddenCaret(true);
    memo->SetTabSize(8);
    memo->SetScrollMode(smStrict);
    memo->SetUndoLimit(50);
    memo->SetDelErase(true);
    memo->SetLineComment("//");
    memo->SetMultiCommentLeft("{");
    memo->SetMultiCommentRight("}");
    TqxStringList specials;
    specials.AddObject("<=", 6);
    memo->SetSpecialList(specials);
    memo->SetDelimiterStyle(TCharStyle(clRed, clWhite, fsUnderline));
    memo->SetCommentStyle(TCharStyle(clGreen, clYellow, fsItalic | fsBold));
    memo->SetNumberStyle(TCharStyle(clPurple, clAqua, fsStrikeOut));
    memo->SetCaseSensitive(true);
    memo->SetTabStop(false);
    memo->SetShowHint(true);

    const QVariantMap form = WriteForm(*memo);
    // The empty bracket list is not written; the others are, as alternating text and integer.
    EXPECT_FALSE(form.contains("BracketList.Strings"));
    ASSERT_TRUE(form.contains("WordList.Strings"));
    // Each of the 32 words takes two entries, its text and then its style number.
    EXPECT_EQ(form["WordList.Strings"].toList().size(), 2 * 32);
    EXPECT_EQ(form["SpecialList.Strings"].toList(), (QVariantList{QString("<="), 6}));
    EXPECT_EQ(form["DelimiterStyle.TextColor"].toInt(), clRed);
    EXPECT_EQ(form["Font"].value<QFont>(), font);
    EXPECT_EQ(form.size(), 15 + 19) << "the base's properties and ours";

    QWidget otherWindow;
    // The parent window owns the control and deletes it when the test ends.
    auto* fresh = new TqxSyntaxMemo(&otherWindow);
    ReadForm(*fresh, form);

    // Writing the fresh control out again compares every stored property at once; the checks below
    // look at single values through the ordinary getters.
    EXPECT_EQ(WriteForm(*fresh), form);
    EXPECT_EQ(fresh->LinesText(), memo->LinesText());
    EXPECT_EQ(fresh->WordList(), memo->WordList());
    EXPECT_EQ(fresh->SpecialList(), memo->SpecialList());
    EXPECT_EQ(fresh->BracketList().Count(), 0);
    // The three token styles were stored as properties of their own, and must arrive in entries 1
    // to 3 of the style list.
    EXPECT_EQ(fresh->StyleList()->Items(1), TCharStyle(clRed, clWhite, fsUnderline));
    EXPECT_EQ(fresh->StyleList()->Items(2), TCharStyle(clGreen, clYellow, fsItalic | fsBold));
    EXPECT_EQ(fresh->StyleList()->Items(3), TCharStyle(clPurple, clAqua, fsStrikeOut));
    EXPECT_EQ(fresh->Font(), memo->Font());
    EXPECT_EQ(fresh->GutterWidth(), 20);
    EXPECT_EQ(fresh->ScrollBars(), ssVertical);
    EXPECT_EQ(fresh->ScrollMode(), smStrict);
    EXPECT_TRUE(fresh->CaseSensitive());
    EXPECT_FALSE(fresh->TabStop());
    // The window has not been shown yet, so this is the control's own setting and not whether it
    // is on screen.
    EXPECT_TRUE(fresh->Visible());

    // Both colour their lines alike.
    otherWindow.resize(420, 320);
    fresh->setGeometry(10, 10, 300, 200);
    otherWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherWindow));
    const std::vector<std::string> expected = PaintedAttrs();
    fresh->repaint();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Digits(fresh->GetLineAttrs(i)), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(expected, (std::vector<std::string>{"222222", "20444400113331022222222", "66010"}));
}

TEST_F(SyntaxMemoTest, ReadingAListReplacesItsEntries) {
    memo->AddWordList(4, {"a", "b"});
    QVariantMap form;
    // The list holds two words before the read, so a count of 1 afterwards shows that the stored
    // entry replaced them instead of being appended, which would give 3.
    form.insert("WordList.Strings", QVariantList{QString("c"), 5});
    ReadForm(*memo, form);
    ASSERT_EQ(memo->WordList().Count(), 1);
    EXPECT_EQ(memo->WordList().Strings(0), "c");
    EXPECT_EQ(memo->WordList().Objects(0), 5);
}
