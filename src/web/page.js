// The page's side of the animation, bundled at the start of tavrel-balls.js: it starts the
// scene once the WebGL program has loaded, runs the frame loop while the canvas can be
// seen, and binds the two entries to the live settings through the program's value model.

(function () {
  'use strict';
  const canvas = document.getElementById('scene');
  const problem = document.getElementById('problem');

  // A plain message in place of the picture.
  function showProblem(text) {
    problem.textContent = text;
    problem.hidden = false;
    canvas.hidden = true;
    document.getElementById('panel').hidden = true;
  }

  // Tests keep the pixels of given frames and stop at the last with ?frames=1,200,1000.
  const kept = (new URLSearchParams(location.search).get('frames') || '')
    .split(',').map(Number).filter((n) => Number.isInteger(n) && n > 0);
  const stopAt = kept.length ? Math.max(...kept) : 0;

  let frames = 0;
  let request = 0; // the animation frame asked for, if any
  let inView = true;
  const hooks = { get frames() { return frames; }, get drawing() { return request !== 0; }, kept: {} };

  function readPixels() {
    const size = canvas.width * canvas.height * 4;
    const at = Module._readFrame(canvas.width, canvas.height);
    return HEAPU8.slice(at, at + size);
  }

  function frame() {
    request = 0;
    Module._drawNextFrame();
    ++frames;
    // Read before the browser takes the frame, which clears the drawing buffer.
    if (kept.includes(frames)) hooks.kept[frames] = readPixels();
    schedule();
  }

  // Frames only while the canvas is on screen: a hidden tab gets no animation frames, but
  // a canvas scrolled out of sight still would. The simulation steps only when a frame is
  // drawn, so it goes on from where it stood.
  function schedule() {
    const wanted = inView && !document.hidden && !(stopAt && frames >= stopAt);
    if (wanted && !request) request = requestAnimationFrame(frame);
    if (!wanted && request) {
      cancelAnimationFrame(request);
      request = 0;
    }
  }

  // The page's two entries, as the desktop's boxes: each keystroke goes to the value model,
  // which refuses what the box refuses, and the input shows what the model holds.
  const keys = { Backspace: 1, Delete: 2, Escape: 3, Enter: 4, ArrowUp: 5, ArrowDown: 6, PageUp: 7, PageDown: 8 };
  function bindEntry(which, input) {
    function show() {
      input.value = UTF8ToString(Module._entryText(which));
      const anchor = Module._entryAnchor(which), caret = Module._entryCaret(which);
      if (document.activeElement === input)
        input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret), caret < anchor ? 'backward' : 'forward');
      input.setAttribute('aria-valuenow', String(Module._entryValue(which)));
      input.setAttribute('aria-valuetext', input.value);
    }
    function selectAsInput() {
      const start = input.selectionStart, end = input.selectionEnd;
      const backward = input.selectionDirection === 'backward';
      Module._entrySelect(which, backward ? end : start, backward ? start : end);
    }
    function type(text) {
      for (const c of text) Module._entryKey(which, 0, c.charCodeAt(0));
    }
    input.setAttribute('aria-valuemin', String(Module._entryLow(which)));
    input.setAttribute('aria-valuemax', String(Module._entryHigh(which)));
    show();

    input.addEventListener('beforeinput', (event) => {
      let text = null;
      if (event.inputType === 'insertText') text = event.data;
      else if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop')
        text = event.dataTransfer ? event.dataTransfer.getData('text/plain') : null;
      const key = { deleteContentBackward: keys.Backspace, deleteContentForward: keys.Delete }[event.inputType];
      if (text === null && key === undefined) return; // left to the input event below
      event.preventDefault();
      selectAsInput();
      if (key !== undefined) Module._entryKey(which, key, 0);
      else type(text);
      show();
    });
    // Whatever else changed the text (a phone's keyboard composing, autofill) counts as
    // the new text typed afresh, once a composition has ended.
    const retype = () => {
      const text = input.value;
      Module._entrySelect(which, 0, 1 << 30);
      Module._entryKey(which, keys.Backspace, 0);
      type(text);
      show();
    };
    input.addEventListener('input', (event) => event.isComposing || retype());
    input.addEventListener('compositionend', retype);
    input.addEventListener('keydown', (event) => {
      const key = keys[event.key];
      if (event.altKey || event.ctrlKey || event.metaKey || key === undefined ||
          key === keys.Backspace || key === keys.Delete) return;
      event.preventDefault();
      if (key !== keys.Escape && key !== keys.Enter) selectAsInput();
      Module._entryKey(which, key, 0);
      show();
    });
    // Leaving the box commits what was typed, as on the desktop.
    input.addEventListener('blur', () => {
      Module._entryCommit(which);
      show();
    });

    // The arrow buttons step once on a press and again and again while held, as the
    // desktop's do; the keyboard has the arrow keys for the same.
    for (const button of input.parentElement.querySelectorAll('button')) {
      const key = button.dataset.step === 'up' ? keys.ArrowUp : keys.ArrowDown;
      let repeat = 0;
      const stop = () => { clearTimeout(repeat); repeat = 0; };
      const step = (delay) => {
        Module._entryKey(which, key, 0);
        show();
        repeat = setTimeout(() => step(50), delay);
      };
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault(); // the entry keeps the focus
        stop();
        step(400);
      });
      for (const end of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(end, stop);
    }
  }

  Module.onAbort = () => showProblem('The animation could not start in this browser.');
  Module.onRuntimeInitialized = function () {
    if (!Module._startScene()) {
      showProblem('This animation needs WebGL, which this browser does not offer or has turned off.');
      return;
    }
    bindEntry(0, document.getElementById('velocity'));
    bindEntry(1, document.getElementById('radius'));
    new IntersectionObserver((entries) => {
      inView = entries[entries.length - 1].isIntersecting;
      schedule();
    }).observe(canvas);
    document.addEventListener('visibilitychange', schedule);
    window.tavrelBalls = Object.assign(hooks, {
      velocity: () => Module._liveVelocity(),
      radius: () => Module._liveRadius(),
    });
    schedule();
  };
})();
