#include "storage/CardBriefing.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace plenko::CardBriefing {

namespace {

constexpr qsizetype listedEntries = 40;

// Whole calendar days from one moment to another, as a calendar counts them: a day is from one wall-clock
// time to the same time on the next date, so a day across a daylight-saving change is still one day, and
// a remainder of less than a day counts as none.
qint64 wholeDays(Timestamp from, Timestamp to, const QTimeZone& timeZone)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(from.secsSinceEpoch(), timeZone);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(to.secsSinceEpoch(), timeZone);
    if (!start.isValid() || !end.isValid())
        return 0;
    qint64 days = start.date().daysTo(end.date());
    if (days > 0 && start.addDays(days) > end)
        --days;
    else if (days < 0 && start.addDays(days) < end)
        ++days;
    return days;
}

QString distance(qint64 days)
{
    if (days < 0)
        return QString::number(-days) + QStringLiteral("d overdue");
    if (days > 0)
        return QStringLiteral("in ") + QString::number(days) + u'd';
    return QStringLiteral("today");
}

// Gregorian, ASCII digits, whatever the user's language and region.
QString day(Timestamp date, const QTimeZone& timeZone)
{
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(date.secsSinceEpoch(), timeZone), u"yyyy-MM-dd");
}

bool breaksTheLine(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// A name or path from the disk, on one line: each control character as a visible escape, so that a name
// cannot add lines (a heading, an instruction) of its own to a text an agent reads.
QString oneLine(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), breaksTheLine))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (breaksTheLine(c))
            escaped += QStringLiteral("\\u%1").arg(QString::number(c.unicode(), 16).toUpper(), 4, u'0');
        else
            escaped += c;
    }
    return escaped;
}

// A path as a markdown code span. A path holding backticks gets a fence longer than any run of them, and
// blanks inside it that the reader strips again, so that no backtick of the path can close the span.
QString codeSpan(const QString& path)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : path) {
        run = c == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest == 0)
        return u'`' + path + u'`';
    const QString fence(longest + 1, u'`');
    return fence + u' ' + path + u' ' + fence;
}

QString goalLine(const Card& card)
{
    const QString goal = card.goal ? card.goal->trimmed() : QString();
    if (goal.isEmpty())
        return QStringLiteral("_Not set. Ask before assuming what finishing this means._");
    return goal;
}

const QStringList& workingFileLines()
{
    static const QStringList lines {
        QStringLiteral("## Working file"),
        QString(),
        QStringLiteral("Keep a file called `plenko.md` at the root of the folder above, and update it as you work. "
                       "Create it if it is not there. Plenko reads it to show progress on this card."),
        QString(),
        QStringLiteral("- Tasks are GitHub-flavoured checkboxes as **top-level bullets**: `- [ ] not done`, "
                       "`- [x] done`. Numbered lists are not read as tasks, and nothing inside a fenced code block "
                       "is."),
        QStringLiteral("- Tick a box when the task is genuinely finished, not when it is started."),
        QStringLiteral("- Append notes under a `## Log` heading, newest last, each line starting with an ISO date."),
        QStringLiteral("- Anything else you want to keep is fine anywhere in the file."),
        QString(),
        QStringLiteral("Do not move, rename or delete anything else in the folder."),
        QString(),
        QStringLiteral("````markdown"),
        QStringLiteral("# Short name for the work"),
        QString(),
        QStringLiteral("## Tasks"),
        QStringLiteral("- [x] Something finished"),
        QStringLiteral("- [ ] Something still open"),
        QString(),
        QStringLiteral("## Log"),
        QStringLiteral("- 2026-08-25 What changed and why."),
        QStringLiteral("````"),
    };
    return lines;
}

} // namespace

QStringList headerLines(const Input& input, Timestamp moment, const QTimeZone& timeZone)
{
    const Card& card = input.card;
    QStringList lines;
    lines.append(QStringLiteral("**Folder:** ") + codeSpan(oneLine(input.folderPath.value_or(card.displayPath))));
    if (!input.folderPath)
        lines.append(QStringLiteral("> Plenko could not reach this folder when the briefing was copied, so the path "
                                    "above is its last known one."));
    if (card.hasCustomTitle())
        lines.append(QStringLiteral("**Folder name:** ") + oneLine(card.displayName));

    QStringList facts;
    facts.append(QStringLiteral("**Status:** ") + title(card.status));
    facts.append(QStringLiteral("**Priority:** ") + title(card.priority));
    if (card.deadline) {
        const qint64 days = wholeDays(moment, *card.deadline, timeZone);
        facts.append(
            QStringLiteral("**Due:** ") + day(*card.deadline, timeZone) + QStringLiteral(" (") + distance(days) + u')');
    }
    if (input.project)
        facts.append(QStringLiteral("**Project:** ") + input.project->name);
    if (!input.tags.isEmpty()) {
        QStringList names;
        for (const Tag& tag : input.tags)
            names.append(tag.name);
        facts.append(QStringLiteral("**Tags:** ") + names.join(QStringLiteral(", ")));
    }
    lines.append(facts.join(QStringLiteral(" \u00B7 ")));
    return lines;
}

QStringList contentsLines(const Input& input)
{
    QStringList lines {QStringLiteral("## Folder contents")};
    if (input.contentsUnavailable) {
        lines.append(QStringLiteral("_Plenko could not read the folder. Look for yourself._"));
        return lines;
    }
    if (input.contents.isEmpty()) {
        lines.append(QStringLiteral("_Empty._"));
        return lines;
    }

    qsizetype folders = 0;
    for (const FolderEntry& entry : input.contents)
        folders += entry.isDirectory ? 1 : 0;
    const qsizetype files = input.contents.size() - folders;
    lines.append(QString::number(files) + QStringLiteral(" file(s), ") + QString::number(folders)
        + QStringLiteral(" folder(s), top level only."));

    for (qsizetype i = 0; i < std::min(input.contents.size(), listedEntries); ++i) {
        const FolderEntry& entry = input.contents[i];
        lines.append(
            QStringLiteral("- ") + oneLine(entry.name) + (entry.isDirectory ? QStringLiteral("/") : QString()));
    }
    if (input.contents.size() > listedEntries)
        lines.append(QStringLiteral("- _\u2026and ") + QString::number(input.contents.size() - listedEntries)
            + QStringLiteral(" more, not listed._"));
    return lines;
}

QString markdown(const Input& input, Timestamp moment, const QTimeZone& timeZone)
{
    QStringList lines;
    // The user's own title stays as written; the folder's name comes from the disk.
    const Card& card = input.card;
    lines.append(QStringLiteral("# ") + (card.hasCustomTitle() ? card.displayTitle() : oneLine(card.displayName)));
    lines.append(QString());
    lines.append(headerLines(input, moment, timeZone));
    lines.append(QString());
    lines.append(QStringLiteral("## Goal"));
    lines.append(goalLine(card));
    lines.append(QString());
    if (!input.keyFiles.isEmpty()) {
        lines.append(QStringLiteral("## Key files"));
        lines.append(QStringLiteral("_Picked out by hand as the ones that matter here._"));
        for (const ChecklistItem& item : input.keyFiles)
            lines.append(QStringLiteral("- ") + oneLine(item.displayName)
                + (item.isMissing ? QStringLiteral("  _(missing)_") : QString()));
        lines.append(QString());
    }
    lines.append(contentsLines(input));
    lines.append(QString());
    lines.append(workingFileLines());
    return lines.join(u'\n');
}

} // namespace plenko::CardBriefing
