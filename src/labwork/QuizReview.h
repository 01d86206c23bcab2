#pragma once

#include <QByteArray>
#include <QStringList>

namespace kelvo {

struct QuizQuestion;

class TTaskChapter;

// How one question of a checked quiz went, by the check's own rule (AnswerMatcher over the
// answer lines of the whole page): `counted` is its share of the check's right count. It is right
// when it counted all it can count; a wrong choice beside the right ones counts nothing, as in
// the check, and costs nothing.
struct QuestionMark
{
    bool right = false;
    int counted = 0; // submitted lines of its controls that the check counted
    int possible = 0; // the most it can count
    bool wrongGiven = false; // a submitted line of its controls that the check did not count
};

// The mark of a question that stood on a page alone.
QuestionMark markQuestion(const QuizQuestion &question, const QStringList &results);

// The checked page again, read-only: the score as the check counted it (the chapter's RightCount
// of its Questions) and how questions are marked, then each question with the student's answers
// as given and its mark; with `showExpected`, the expected answers beside the wrong ones (the
// right choices outlined and labelled, the first answer line of a typed field, the text of a
// list's right option written out). One button leads to the menu.
QByteArray quizReviewPage(const TTaskChapter &chapter, const QStringList &results, bool showExpected);

} // namespace kelvo
