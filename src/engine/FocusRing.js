// The focus ring of documents and quizzes, beside the form bridge in the application's own script
// world. The engine's own ring is a thin orange line that stands out from neither a white page nor
// a button's face; this one is a black ring between two white ones, so that one of its colours
// stands out by 3:1 at least from any page and any control.
(function() {
'use strict';
const sheet = new CSSStyleSheet();
sheet.replaceSync(':focus-visible { outline: 2px solid #000 !important; outline-offset: 1px !important;' +
    ' box-shadow: 0 0 0 4px #fff !important; }');
document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
})();
