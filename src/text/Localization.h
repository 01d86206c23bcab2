#pragma once

// Every fixed text the user sees, in one table, so that a translation touches nothing else.
// Patterns use the runtime's Format directives (%s, %d, %f, %0.2f, %3.3d, %%), see kelvo::format.

#include <QString>

namespace kelvo {

namespace Texts {

// Application
inline const QString ApplicationTitle = QStringLiteral("Kelvo 1.0");
inline const QString ProductName = QStringLiteral("Kelvo");
inline const QString ErrorReadingChapter = QStringLiteral("* Error reading chapter *");

// Runtime errors
inline const QString CannotOpenFile = QStringLiteral("Cannot open file %s");
inline const QString ListIndexOutOfBounds = QStringLiteral("List index out of bounds (%d)");
inline const QString LabWorkFileNotFound = QStringLiteral("TLabWork.Create: File not found (\"%s\").");
inline const QString FileTooLarge = QStringLiteral("File is too large: %s");
inline const QString NotADescriptor = QStringLiteral("Not a lab work descriptor: %s");

// Command line: what kelvo --help prints, and a wrong command line on standard error.
inline const QString CommandLineUsage
    = QStringLiteral("Usage: kelvo [--report DIR] [--student NAME] [--group GROUP] [--high-contrast] [PATH]\n"
                     "       kelvo --dump PATH\n"
                     "       kelvo --check PATH [--json]\n"
                     "       kelvo --help | --version\n"
                     "\n"
                     "Plays an educational lab work. PATH is a lab work package (a ZIP archive, usually *.lwz)\n"
                     "or, when it ends in \".lbw\", a descriptor read in place. Without PATH, data.lwz in the\n"
                     "current folder is opened.\n"
                     "\n"
                     "  --dump PATH   load PATH as the program does at start-up, print the lab work as JSON\n"
                     "                on standard output and exit (1 and the start-up message on failure)\n"
                     "  --check PATH  load PATH as the program does at start-up and report, one line each\n"
                     "                (file:line: level: message), what the program would silently do with\n"
                     "                it, then a summary; exit 1 when there are errors, 0 otherwise\n"
                     "  --json        with --check: print the findings as one JSON object\n"
                     "  --report DIR  play PATH and write the run's report (PDF and JSON) into DIR after\n"
                     "                every check and at the end; the environment variable KELVO_REPORT_DIR\n"
                     "                does the same\n"
                     "  --student NAME\n"
                     "                the name of the student the report gives (else the environment\n"
                     "                variable KELVO_STUDENT); with a report folder and no name given, the\n"
                     "                student is asked for name and group before the menu shows\n"
                     "  --group GROUP the student's group or class (else KELVO_GROUP)\n"
                     "  --high-contrast\n"
                     "                colours in which every text stands out from its background by 4.5:1\n"
                     "                at least (else KELVO_HIGH_CONTRAST=1)\n"
                     "  --help        show this text\n"
                     "  --version     show the program's version\n");

// Start-up
inline const QString ErrorCaption = QStringLiteral("Ошибка");
inline const QString DamagedPackage
    = QStringLiteral("Ошибка загрузки: поврежден файл данных \"%s\".\nЗавершение работы программы.");
// The package could not be unpacked for want of room (space, inodes, quota) in the temporary folder.
inline const QString TemporaryFolderFull
    = QStringLiteral("Ошибка загрузки: во временной папке \"%s\" не хватает места.\nЗавершение работы программы.");
inline const QString DescriptorError
    = QStringLiteral("Ошибка чтения файла данных.\nФайл: \"%s\".\nЗавершение работы программы.");
inline const QString CopyrightPrefix = QStringLiteral("Copyright ");
// On standard error, when the web engine starts.
inline const QString NoSandboxWarning
    = QStringLiteral("kelvo: warning: running as root, so the web engine runs without its sandbox (--no-sandbox)");

// Menu
inline const QString MenuTitle = QStringLiteral("Kelvo");
inline const QString ExitButton = QStringLiteral("Выход из программы");
inline const QString AttentionCaption = QStringLiteral("Внимание");
inline const QString ChapterLocked
    = QStringLiteral("К разделам, помеченным серым цветом, нельзя перейти без прохождения предыдущих разделов.");
// Which chapters keep a locked one closed: the message's second line and the button's tooltip.
inline const QString ChapterLockedBy = QStringLiteral("Сначала пройдите %s.");
// A chapter's title in the list of those to pass first; one without a title by its place in the menu.
inline const QString ChapterQuoted = QStringLiteral("«%s»");
inline const QString ChapterUntitled = QStringLiteral("раздел %d");
inline const QString ChapterListSeparator = QStringLiteral(", ");
// What a screen reader tells after a menu button's title.
inline const QString ChapterStateLocked = QStringLiteral("закрыта: сначала пройдите %s");
inline const QString ChapterStatePassed = QStringLiteral("пройдена");
inline const QString ChapterStateOpen = QStringLiteral("открыта");
// What the menu's bottom panel opens, told to a screen reader.
inline const QString CopyrightsPanelDescription = QStringLiteral("Об авторах лабораторной работы и о программе");

// About dialog
inline const QString AboutCaption = QStringLiteral("Авторство");
inline const QString AboutLabWorkTab = QStringLiteral("Лабораторная");
inline const QString AboutProgramTab = QStringLiteral("Программа");
inline const QString AboutComponentsTab = QStringLiteral("Компоненты");
inline const QString AboutAuthorPrefix = QStringLiteral("Авторство: ");
inline const QString AboutLicenseButton = QStringLiteral("Текст лицензии (LICENSE.TXT)");
inline const QString AboutComponentsHeading = QStringLiteral("В Kelvo использованы следующие программные компоненты:");
inline const QString OkButton = QStringLiteral("OK");
// What a screen reader calls the about dialog's pictures and memos.
inline const QString AboutLabWorkPicture = QStringLiteral("Эмблема лабораторной работы");
inline const QString AboutDescriptionName = QStringLiteral("Описание лабораторной работы");
inline const QString AboutLicenseNoteName = QStringLiteral("О лицензии");
// The program page: the version line (%s: the version) and the licence note.
inline const QString AboutVersion = QStringLiteral("Версия %s\nРазработчики Kelvo, 2026");
inline const QString AboutLicenseNote
    = QStringLiteral("Kelvo распространяется на условиях лицензии MIT: её можно свободно использовать, копировать "
                     "и изменять при сохранении уведомления об авторских правах. Программа предоставляется «как есть», "
                     "без каких-либо гарантий. Полный текст лицензии и лицензии использованных компонентов находятся "
                     "в файле LICENSE.TXT рядом с программой.");
// The components page: who holds each component's rights, and under which licence.
inline const QString AboutQtAuthors = QStringLiteral("The Qt Company Ltd. и участники проекта Qt; LGPL 3");
inline const QString AboutWebEngineAuthors = QStringLiteral("The Qt Company Ltd., The Chromium Authors; LGPL 3, BSD");
inline const QString AboutLibzipAuthors = QStringLiteral("Dieter Baron, Thomas Klausner; BSD");
inline const QString AboutZlibAuthors = QStringLiteral("Jean-loup Gailly, Mark Adler; лицензия zlib");

// Information chapters
inline const QString ReadConfirmationForm
    = QStringLiteral("<div align=\"center\"><form action=\"?system\"><input type=\"submit\" "
                     "value=\"   Все прочитано, назад.   \"></form></div>");
inline const QString HtmlPageHint
    = QStringLiteral("Используйте клавиши со стрелками, а так же клавиши [PageUp] (на экран назад) и [PageDown] "
                     "(на экран вперед) для просмотра всей страницы.");
// Buttons of the HTML page, outside the document.
inline const QString BackToDocumentButton = QStringLiteral("Назад к документу");
// The engine's page process ended under a document (a crash, or killed): the menu comes back.
inline const QString DocumentFailed
    = QStringLiteral("Документ \"%s\" не может быть показан: программа просмотра страниц аварийно завершилась.\n"
                     "Пройденные разделы сохранены. Раздел можно открыть снова из меню");
// A form of a document that the viewer could not read: nothing was sent.
inline const QString FormUnreadable = QStringLiteral("Форма документа не прочитана, ответы не отправлены: %s");

// In the HTML viewer's place when its web engine library is missing or does not load; %s is the
// library's file name.
inline const QString ViewerEngineMissing = QStringLiteral(
    "Документ не может быть показан: не загружен модуль просмотра документов (%s).\nПереустановите программу.");

// Quizzes
inline const QString QuestionSeparator = QStringLiteral("<!--END-->");
inline const QString RangeQuestionFile = QStringLiteral("c%3.3d.q%3.3d.range.q");
inline const QString VariantQuestionFile = QStringLiteral("c%3.3d.q%3.3d.v%s.q");
inline const QString QuizPageHead
    = QStringLiteral("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">"
                     "<link rel=\"StyleSheet\" type=\"text/css\" href=\"quest.css\"></head><body><h1>%s</h1>"
                     "Попытка номер: %d<br><form action=\":quest\" method=\"post\">");
inline const QString QuizPageFooter
    = QStringLiteral("<div align=\"center\">Будьте внимательны, необходимо указать все ответы, прежде, чем сдавать "
                     "решение на проверку.<br><br><input type=\"submit\" id=\"submit_button\" "
                     "value=\"   Проверить решение   \"></div></form><form action=\":return\" method=\"post\">"
                     "<div class=\"return_button_div\" align=\"center\"><input id=\"return_button\" type=\"submit\" "
                     "id=\"submit_button\" value=\"   Вернуться в меню    \"></div></form></body></html>");
inline const QString QuestionRule = QStringLiteral("<hr>");
// Leaving a quiz whose answers the student has started to give, before checking them.
inline const QString LeaveUncheckedQuiz = QStringLiteral("Ответы не проверены. Выйти в меню?");

// Review of a checked quiz. Its controls are disabled, and drawn so that the student's answers
// stay readable: black text, and boxes whose mark is black on white.
inline const QString ReviewPageHead = QStringLiteral(
    "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\"><link "
    "rel=\"StyleSheet\" type=\"text/css\" href=\"quest.css\"><style>"
    "body.review input:disabled, body.review textarea:disabled, body.review select:disabled, "
    "body.review button:disabled, body.review select:disabled option "
    "{ color: #000000; -webkit-text-fill-color: #000000; opacity: 1 } "
    "body.review select:disabled option:checked { background: #1c4f80 linear-gradient(#1c4f80, #1c4f80); "
    "color: #ffffff; -webkit-text-fill-color: #ffffff } "
    "body.review input[type=radio], body.review input[type=checkbox] { -webkit-appearance: none; appearance: none; "
    "box-sizing: border-box; width: 16px; height: 16px; margin: 0 4px; vertical-align: middle; "
    "border: 2px solid #303030; background: #ffffff; opacity: 1 } "
    "body.review input[type=radio] { border-radius: 8px } "
    "body.review input[type=radio]:checked, body.review input[type=checkbox]:checked "
    "{ background: #000000; box-shadow: inset 0 0 0 3px #ffffff } "
    "body.review .review_key { color: #ffffff; background: #006000; font-weight: bold; padding: 0 4px; "
    "margin: 0 6px 0 2px }"
    "</style></head><body class=\"review\"><h1>%s</h1>Разбор попытки номер: %d<br>");
// The score as the results dialog showed it, and how the questions below are marked.
inline const QString ReviewScore = QStringLiteral(
    "<p class=\"review_score\">Всего заданий: %d. Верно выполненных: %d. Неверно выполненных: %d. "
    "Задание выполнено на: %s.</p><p class=\"review_rule\">Засчитывается каждый ответ, совпавший с верным, "
    "поэтому вопрос с несколькими верными ответами может дать несколько. Вопрос отмечен «Верно», когда "
    "засчитаны все его верные ответы; лишний выбор не засчитывается, но и не снимает засчитанного.</p>");
// With the expected answers shown: how they are marked.
inline const QString ReviewLegend = QStringLiteral(
    "<p class=\"review_legend\">В вопросах, отмеченных «Неверно», верные ответы обведены зелёной рамкой и "
    "подписаны «верный ответ»; для полей ввода и списков правильный ответ написан под вопросом.</p>");
inline const QString ReviewPageFooter = QStringLiteral(
    "<form action=\":return\" method=\"post\"><div class=\"return_button_div\" align=\"center\"><input "
    "id=\"return_button\" type=\"submit\" value=\"   Вернуться в меню    \"></div></form></body></html>");
// A question's mark, then how many of its answers the check counted of the most it can count.
inline const QString ReviewQuestionStart = QStringLiteral(
    "<div class=\"%s\" style=\"border-left: 6px solid %s; padding-left: 8px; margin: 6px 0\"><p style=\"color: %s; "
    "font-weight: bold\">%s</p><p class=\"review_counted\">Засчитано ответов: %d из %d.</p>");
inline const QString ReviewQuestionEnd = QStringLiteral("</div>");
inline const QString ReviewRight = QStringLiteral("Верно");
inline const QString ReviewWrong = QStringLiteral("Неверно");
// A right question that was also given a wrong choice.
inline const QString ReviewExtraChoice
    = QStringLiteral("<p class=\"review_extra\">Выбран и лишний ответ: он не засчитан.</p>");
// Beside each right choice of a wrong question, when the expected answers are shown.
inline const QString ReviewRightKey = QStringLiteral("<span class=\"review_key\">верный ответ</span>");
inline const QString ReviewExpected = QStringLiteral("<p class=\"review_expected\">Правильный ответ: %s</p>");

// Results dialog
inline const QString ResultsCaption = QStringLiteral("Результаты:");
inline const QString ResultsTotal = QStringLiteral("Всего заданий:");
inline const QString ResultsRight = QStringLiteral("Верно выполненных:");
inline const QString ResultsWrong = QStringLiteral("Неверно выполненных:");
inline const QString ResultsPercentLabel = QStringLiteral("Задание выполнено на:");
inline const QString ResultsPercent = QStringLiteral("%0.2f%%");
inline const QString ResultsNumber = QStringLiteral("%d");
inline const QString CloseButton = QStringLiteral("Закрыть");
// The results dialog's name for a screen reader: the caption, then the test's title.
inline const QString ResultsAccessibleName = QStringLiteral("Результаты: %s");
// A row of the results as a screen reader tells it: the caption, then the number.
inline const QString ResultsRowAccessibleName = QStringLiteral("%s %s");

// Report of the run, which the student saves or prints and a classroom collects
inline const QString ReportHeading = QStringLiteral("Отчёт о выполнении лабораторной работы");
inline const QString ReportLabWork = QStringLiteral("Лабораторная работа:");
inline const QString ReportAuthor = QStringLiteral("Автор:");
inline const QString ReportStarted = QStringLiteral("Начало работы:");
inline const QString ReportWritten = QStringLiteral("Отчёт составлен:");
inline const QString ReportStudent = QStringLiteral("Выполнил(а):");
inline const QString ReportGroup = QStringLiteral("Группа (класс):");
inline const QString ReportUser = QStringLiteral("Пользователь компьютера:");
inline const QString ReportChapter = QStringLiteral("Раздел");
inline const QString ReportState = QStringLiteral("Состояние");
inline const QString ReportOpened = QStringLiteral("Открыт, раз");
inline const QString ReportKind = QStringLiteral("Вид");
inline const QString ReportKindInformation = QStringLiteral("документ");
inline const QString ReportKindExamination = QStringLiteral("тест");
inline const QString ReportKindExperiment = QStringLiteral("эксперимент");
inline const QString ReportScore = QStringLiteral("Результат и проверки");
inline const QString ReportScoreValue = QStringLiteral("%0.2f%%");
inline const QString ReportLastScore = QStringLiteral("последний: %0.2f%%");
inline const QString ReportBestScore = QStringLiteral("лучший: %0.2f%%");
inline const QString ReportDigest = QStringLiteral("SHA-256 лабораторной работы:");
inline const QString ReportPassed = QStringLiteral("пройден");
inline const QString ReportStartedChapter = QStringLiteral("начат");
inline const QString ReportNotOpened = QStringLiteral("не открывался");
inline const QString ReportCheck = QStringLiteral("%d из %d (%0.2f%%), %s");
inline const QString ReportNoChecks = QStringLiteral("—");
inline const QString ReportSaveMenu = QStringLiteral("Сохранить отчёт в PDF...");
inline const QString ReportPrintMenu = QStringLiteral("Напечатать отчёт...");
inline const QString ReportSaveCaption = QStringLiteral("Сохранить отчёт");
inline const QString ReportPdfFilter = QStringLiteral("Документ PDF (*.pdf)");
inline const QString ReportSaveFailed = QStringLiteral("Не удалось сохранить отчёт в файл \"%s\": %s");
// A path the student chose inside the run's own folder, which the program deletes at exit.
inline const QString ReportInsideRunFolder
    = QStringLiteral("В папку \"%s\" отчёт сохранить нельзя: это временная папка программы, она удаляется при "
                     "выходе. Выберите другую папку.");
inline const QString ReportReplaceQuestion = QStringLiteral("Файл \"%s\" уже существует. Заменить его?");
inline const QString YesButton = QStringLiteral("Да");
inline const QString ReportFolderUnusable
    = QStringLiteral("Папка для отчётов \"%s\" недоступна для записи: %s\nЗавершение работы программы.");
inline const QString ReportNoSuchFolder = QStringLiteral("такой папки нет");
inline const QString ReportNotAFolder = QStringLiteral("это не папка");
inline const QString ReportCannotCreate = QStringLiteral("в ней нельзя создать файл (%s)");
inline const QString ReportWriteTimedOut = QStringLiteral("запись не закончилась за %d с");
inline const QString ReportWriteFailed = QStringLiteral("Не удалось записать отчёт в папку \"%s\": %s");
inline const QString ReportDiskFull = QStringLiteral("на диске не осталось места");
inline const QString ReportNoFreeName = QStringLiteral("все имена для отчёта этого запуска заняты");
inline const QString ReportFilesReplaced = QStringLiteral("файлы отчёта раз за разом подменяются");

// The student's name dialog: who does the work, for the report
inline const QString StudentDialogCaption = QStringLiteral("Кто выполняет работу");
inline const QString StudentDialogIntro
    = QStringLiteral("Укажите свои фамилию, имя и группу (класс): они будут записаны в отчёт о работе.");
inline const QString StudentNameLabel = QStringLiteral("&Фамилия и имя:");
inline const QString StudentGroupLabel = QStringLiteral("&Группа (класс):");
// The fields as a screen reader names and describes them.
inline const QString StudentNameAccessibleName = QStringLiteral("Фамилия и имя");
inline const QString StudentNameDescription = QStringLiteral("Обязательно. Например: Иванова Мария");
inline const QString StudentGroupAccessibleName = QStringLiteral("Группа (класс)");
inline const QString StudentGroupDescription = QStringLiteral("Обязательно. Например: 9А или ИВТ-21");
inline const QString CancelButton = QStringLiteral("Отмена");

// Experiments
inline const QString ActivationError = QStringLiteral("Activation error!");
inline const QString LabPageHint
    = QStringLiteral("Для получения информации об элементе схемы наведите на него указатель мыши, и в нижней части "
                     "рабочей области появится описание элемента. Для переключения значения тока накачки Iн "
                     "используйте кнопки справа. Для возврата к главному меню программы нажмите кнопку \"Меню\" "
                     "справа внизу. При затруднениях воспользуйтесь кнопкой \"Указания\" справа внизу.");
inline const QString SchemaCaption = QStringLiteral("Исследуемая схема");
inline const QString InstructionCaption = QStringLiteral("Описание работы");
inline const QString ActionsCaption = QStringLiteral("Действия");
inline const QString InfoButton = QStringLiteral("Указания...");
inline const QString MenuButton = QStringLiteral("Меню");
inline const QString PassiveDeviceText = QStringLiteral("%f %s");
inline const QString MeasurementDeviceText = QStringLiteral("%f %s");
// A device's label as a screen reader tells it: its title, then the value it shows.
inline const QString DeviceAccessibleName = QStringLiteral("%s: %s");
// A measurement device whose value text does not evaluate: shown instead of a stale number, and
// the description strip says why while the pointer is over it (value text, reason).
inline const QString MeasurementFailedText = QStringLiteral("—");
inline const QString MeasurementFailedLine1 = QStringLiteral("Значение прибора не вычисляется");
inline const QString MeasurementFailedLine2 = QStringLiteral("%s: %s");

// Schema pictures
inline const QString UnknownPictureExtension = QStringLiteral("Unknown picture file extension (.%s)");
inline const QString InvalidBitmap = QStringLiteral("Bitmap image is not valid: %s");
inline const QString InvalidIcon = QStringLiteral("Icon image is not valid: %s");
inline const QString InvalidJpeg = QStringLiteral("JPEG image is not valid: %s");
inline const QString InvalidPng = QStringLiteral("PNG image is not valid: %s");
inline const QString InvalidMetafile = QStringLiteral("Metafile is not valid: %s");
inline const QString PictureTooLarge = QStringLiteral("Picture is too large: %s");

// Device value dialog
inline const QString DeviceDialogCaption = QStringLiteral("Значение");
inline const QString DeviceInstructions = QStringLiteral("%s:");
// The up-down's arrows, as a screen reader names them.
inline const QString UpDownMore = QStringLiteral("Больше");
inline const QString UpDownLess = QStringLiteral("Меньше");
// The value dialog's range, as a screen reader tells it.
inline const QString DeviceRange = QStringLiteral("от %f до %f %s");
inline const QString NoButton = QStringLiteral("Нет");
inline const QString NumberInputError = QStringLiteral("Внимание! Ошибка ввода числа. Укажите действительное число.");
// The input-error message's second line: the range the device takes (DeviceRange).
inline const QString NumberAllowedRange = QStringLiteral("Допустимы значения %s.");

// Value texts of measurement devices: reports for the lab work's author
inline const QString ValueTextError = QStringLiteral("%s, прибор %s: не вычисляется «%s»: %s");
inline const QString ExpressionSyntaxError = QStringLiteral("синтаксическая ошибка в символе %d");
inline const QString ExpressionAmbiguousNumber
    = QStringLiteral("неоднозначное число в символе %d (разделитель разрядов или дробной части?)");
inline const QString ExpressionBadNumber = QStringLiteral("число вне допустимых пределов в символе %d");
inline const QString ExpressionUnknownName = QStringLiteral("неизвестное имя «%s»");
inline const QString ExpressionUnknownFunction = QStringLiteral("неизвестная функция «%s»");
inline const QString ExpressionArgumentCount = QStringLiteral("неверное число аргументов функции %s");
inline const QString ExpressionDivisionByZero = QStringLiteral("деление на ноль");
inline const QString ExpressionNotFinite = QStringLiteral("результат не является конечным числом");
inline const QString ExpressionTooDeep = QStringLiteral("слишком глубокая вложенность выражения");

// Quiz pages
inline const QString QuizPageTooLarge = QStringLiteral("Quiz page is too large (question %d)");

} // namespace Texts

} // namespace kelvo
