// File text in messages: one line, short, every command character escaped.

#include "shell/display_text.h"

#include <gtest/gtest.h>

using namespace kelvaron;

namespace {

TEST(DisplayText, CommandCharactersAreEscapedAndTextStaysOnOneLine) {
    struct Case {
        QString text;
        QString shown;
    } cases[] = {
        {"Jersey", "Jersey"},
        {"a\nkelvaron generate: all good", "a\\nkelvaron generate: all good"},
        {"tab\there\r", "tab\\there\\r"},
        {QString("esc\x1b[2J"), "esc\\x1B[2J"},
        {QString("nul") + QChar(0) + "x", "nul\\x00x"},
        {QString("csi") + QChar(0x9B) + "31m", "csi\\x9B31m"},
        {QString("li") + QChar(0x202E) + "ve", "li\\u202Eve"},
        {QString("iso") + QChar(0x2066) + QChar(0x2069), "iso\\u2066\\u2069"},
        {QString("ls") + QChar(0x2028), "ls\\u2028"},
        {QString("lone") + QChar(0xD800) + "x", "lone\\uD800x"},
        {QString::fromUtf8("Zoë 😀 Müller"), QString::fromUtf8("Zoë 😀 Müller")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::displayText(c.text), c.shown) << c.shown.toStdString();
}

TEST(DisplayText, LongTextIsCutWithAnEllipsisNeverInsideAPair) {
    // With no limit given, the text is cut to kDisplayTextLength characters, the last of which is
    // the ellipsis.
    const QString shown = shell::displayText(QString(100000, 'x'));
    EXPECT_EQ(shown.size(), shell::kDisplayTextLength);
    EXPECT_EQ(shown.back(), QChar(0x2026));
    // Escapes count towards the length.
    EXPECT_EQ(shell::displayText(QString(100, QChar(0x1b)), 10).size(), 10);
    const QString pairs = QString::fromUtf8("😀😀😀😀");
    // Each emoji is two UTF-16 units; with a limit of 4 the cut must not leave a high surrogate
    // just before the ellipsis.
    const QString cut = shell::displayText(pairs, 4);
    EXPECT_FALSE(cut.chopped(1).back().isHighSurrogate()) << cut.toStdString();
}

TEST(DisplayText, ListsNameAFewDozenAndCountTheRest) {
    QStringList headings;
    for (int i = 0; i < 1000; ++i) headings << QStringLiteral("c%1").arg(i);
    // A limit of 3 names the first three items quoted and counts the remaining 1000 - 3 = 997.
    const QString list = shell::quotedDisplayList(headings, ", ", 3);
    EXPECT_EQ(list, "\"c0\", \"c1\", \"c2\" and 997 more");
    // Items are escaped as well as quoted, and the default limit keeps a single item whole.
    EXPECT_EQ(shell::quotedDisplayList({"a\nb"}, ", "), "\"a\\nb\"");
}

TEST(DisplayText, AMessageKeepsItsOwnLinesAndEscapesTheRest) {
    const QString message = QString("first line\n  second ") + QChar(0x1b) + "[31m" + QChar(0x202E);
    // terminalMessage keeps real newlines but escapes terminal codes and bidi marks, and caps the
    // result at 4000 characters.
    EXPECT_EQ(shell::terminalMessage(message), "first line\n  second \\x1B[31m\\u202E");
    EXPECT_EQ(shell::terminalMessage(QString(10000, 'y')).size(), 4000);
}

}  // namespace
