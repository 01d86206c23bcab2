// The document's name for a screen reader, beside the form bridge in the application's own script
// world. A document without a title of its own (a quiz, the review of a checked quiz) is named by
// its first heading, so that a screen reader tells which document it is, as it does for the
// documents that carry a title.
(function() {
'use strict';

const call = Function.prototype.call.bind(Function.prototype.call);
const addEventListener = EventTarget.prototype.addEventListener;
const querySelector = Document.prototype.querySelector;
const title = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
const textContent = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent').get;
const theDocument = document;

function nameByHeading() {
    // The title as the engine reads it, blanks collapsed: empty when there is none.
    if (call(title.get, theDocument) !== '')
        return;
    const heading = call(querySelector, theDocument, 'h1, h2, h3, h4, h5, h6');
    if (heading !== null)
        call(title.set, theDocument, call(textContent, heading));
}

call(addEventListener, theDocument, 'DOMContentLoaded', nameByHeading, true);
})();
