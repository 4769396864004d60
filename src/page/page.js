// The page's side of the animation, bundled at the start of tavrel-balls.js: it loads the
// WebGL program, starts the scene, runs the frame loop while the picture can be seen and
// is not paused, stepping the balls 60 times a second whatever the display's rate, keeps
// the drawing buffer at the picture's size in device pixels, and binds the entries to the
// live settings through the program's value model. The scene is drawn in a worker of its
// own (this same script, scene_worker.js) through the canvas handed to it, so that drawing
// and handing frames to the screen never hold up the page; where the browser cannot draw
// WebGL from a worker, here on the main thread, and with ?draw=main always here. What goes
// wrong on the way is said in the picture's place (index.html's tavrelShell).

(function () {
  'use strict';
  if (typeof document === 'undefined') return; // in the scene's worker: scene_worker.js
  let canvas = document.getElementById('scene');
  const status = document.getElementById('status');
  const place = document.getElementById('place');
  const pauseButton = document.getElementById('pause');
  const fullscreenButton = document.getElementById('fullscreen');
  const shell = window.tavrelShell;
  const scriptUrl = document.currentScript.src;
  // The build step that gives the files their content's hash renames this too.
  const programUrl = new URL('tavrel-balls.wasm', scriptUrl).href;
  let compiled = null; // the program, compiled once, for the worker too
  // The largest drawing buffer, whatever the screen: four times the desktop's pixels.
  const maxWidth = 2400, maxHeight = 1800;

  // Tests keep the pixels of the pictures after given steps, and stop at the last, with
  // ?frames=1,200,1000.
  const kept = (new URLSearchParams(location.search).get('frames') || '')
    .split(',').map(Number).filter((n) => Number.isInteger(n) && n > 0);
  const stopAt = kept.length ? Math.max(...kept) : 0;
  const drawHere = new URLSearchParams(location.search).get('draw') === 'main';

  let frames = 0; // frames drawn anew, each after one step or more
  let steps = 0; // steps of the simulation drawn, 60 a second while it runs
  let asked = 0; // steps asked of the scene, drawn or still on their way to the worker
  // The balls' pace is the desktop's at 60 frames a second on any display: a frame takes
  // the steps its time owes, rounded to the nearest (so that a display's jitter around
  // 60 Hz still gives one step a frame), and a frame that owes none is not drawn anew. A
  // stall (a busy machine, a debugger) owes at most 50 ms, three steps, as the hold caps
  // its own; after a pause or a hidden tab the clock starts again, with no steps owed.
  const stepTime = 1000 / 60, mostOwed = 50;
  let owed = 0, lastTime = null;
  let stills = 0; // the still frame drawn again (paused, resized, restored), no step
  let request = 0; // the animation frame asked for, if any
  let inView = true, paused = false, lost = false, running = false;
  const hooks = {
    get frames() { return frames; },
    get steps() { return steps; },
    get stills() { return stills; },
    get drawing() { return request !== 0; },
    get where() { return scene ? scene.where : null; },
    // Resolves once every frame asked for is drawn (at once where the page draws itself).
    settled: () => (scene ? scene.settled() : Promise.resolve()),
    kept: {},
  };

  // One fetch of the program, whatever type the server gives it, and a message that says
  // whose fault it is when it does not arrive whole.
  Module.instantiateWasm = (imports, receive) => {
    fetch(programUrl, { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) {
          throw new Failure(`The animation could not be loaded: the server did not send its program ` +
            `(it answered ${response.status}${response.statusText ? ' ' + response.statusText : ''}). ` +
            'Reloading may help; otherwise the site is incomplete.');
        }
        // A download that breaks off midway is the connection's doing too.
        return response.arrayBuffer().catch(() => {
          throw new Failure('The animation could not be loaded: the connection to the server broke off ' +
            'while its program was coming. Reloading may help.');
        });
      }, () => {
        throw new Failure('The animation could not be loaded: the connection to the server failed. ' +
          'Reloading may help.');
      })
      .then((bytes) => WebAssembly.instantiate(bytes, imports).catch((error) => {
        if (error instanceof WebAssembly.CompileError) {
          throw new Failure('The animation could not be loaded: the program the server sent is damaged ' +
            '(it is not a WebAssembly program). The site needs its files put back.');
        }
        throw error;
      }))
      .then((result) => {
        compiled = result.module;
        receive(result.instance, result.module);
      })
      .catch(startFailed);
    return {};
  };

  class Failure extends Error {}
  function startFailed(error) {
    if (error instanceof Failure) {
      shell.fail(error.message);
      return;
    }
    console.error(error);
    shell.fail('The animation could not start: something went wrong while it was setting up. ' +
      'Reloading may help.');
  }
  Module.onAbort = () => {
    running = false;
    schedule();
    shell.fail('The animation stopped: its program failed. Reloading may help.');
  };

  // What a frame drawn tells the hooks: its steps, and its pixels where a check keeps them.
  function drawn(due, pixels) {
    if (due === 0) {
      ++stills;
      return;
    }
    steps += due;
    ++frames;
    if (pixels) hooks.kept[steps] = pixels;
  }

  // The scene drawn here, on the page's main thread, as each call comes.
  function sceneHere() {
    const readPixels = () => {
      const size = canvas.width * canvas.height * 4;
      const at = Module._readFrame(canvas.width, canvas.height);
      return HEAPU8.slice(at, at + size);
    };
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      contextLost();
    });
    canvas.addEventListener('webglcontextrestored', () => {
      const ok = Module._restoreScene() === 1;
      if (ok) Module._resizeScene(canvas.width, canvas.height);
      contextRestored(ok);
    });
    return {
      where: 'main',
      busy: () => false,
      settled: () => Promise.resolve(),
      drop() {}, // each frame is drawn as it is asked for: none waits
      resize(width, height) {
        canvas.width = width;
        canvas.height = height;
        Module._resizeScene(width, height);
      },
      draw(due, keep) {
        if (due === 0) {
          Module._drawStillFrame();
        } else {
          for (let k = 1; k < due; ++k) Module._stepScene();
          Module._drawNextFrame();
        }
        // Read before the browser takes the frame, which clears the drawing buffer.
        drawn(due, keep ? readPixels() : null);
      },
    };
  }

  // The scene drawn in a worker, through the canvas handed to it: each call a message, and
  // each frame answered once drawn. Resolves to the scene, or to null where the worker has
  // no WebGL, its script does not come or it fails before it starts.
  function sceneInWorker() {
    const offscreen = canvas.transferControlToOffscreen();
    const worker = new Worker(scriptUrl);
    let inFlight = 0, failed = false;
    let waiting = [];
    const settle = () => {
      if (inFlight) return;
      for (const done of waiting) done();
      waiting = [];
    };
    // A worker that failed draws nothing more: what it had not answered never will be.
    const fail = () => {
      failed = true;
      inFlight = 0;
      settle();
      Module.onAbort();
    };
    const scene = {
      where: 'worker',
      // One frame may wait while another is drawn: each picture then meets the display's
      // next frame. More than that is a worker that falls behind, and the clock holds.
      busy: () => inFlight > 1,
      settled: () => new Promise((done) => {
        waiting.push(done);
        settle();
      }),
      resize(width, height) {
        if (!failed) worker.postMessage({ resize: [width, height] });
      },
      draw(due, keep) {
        if (failed) return;
        ++inFlight;
        worker.postMessage({ draw: due, keep, velocity: Module._liveVelocity(), radius: Module._liveRadius() });
      },
      // The frames it has not drawn yet are no longer wanted (all of them, still frames
      // too, where nothing can be drawn): it answers what it dropped.
      drop(all) {
        if (!failed && inFlight) worker.postMessage({ drop: true, all });
      },
    };
    return new Promise((resolve) => {
      let started = false;
      worker.onmessage = ({ data }) => {
        if (data.started !== undefined) {
          started = data.started;
          if (!started) worker.terminate();
          resolve(started ? scene : null);
        } else if (data.drawn !== undefined) {
          inFlight -= data.answered;
          drawn(data.drawn, data.pixels);
          settle();
        } else if (data.dropped !== undefined) {
          inFlight -= data.answered;
          asked -= data.dropped;
          settle();
        } else if (data.lost) {
          contextLost();
        } else if (data.restored !== undefined) {
          contextRestored(data.restored);
        } else if (data.aborted) {
          fail();
        }
      };
      worker.onerror = (event) => {
        event.preventDefault();
        worker.terminate();
        if (started) fail();
        else resolve(null);
      };
      worker.postMessage({ start: offscreen, program: compiled, width: canvas.width, height: canvas.height }, [offscreen]);
    });
  }

  // Where the scene is drawn: in its worker where the browser can (a canvas to hand over,
  // a worker with WebGL), else here. A canvas once handed over cannot draw here again: a
  // fresh one takes its place for that.
  async function startScene() {
    const canHandOver = typeof canvas.transferControlToOffscreen === 'function' && typeof Worker === 'function';
    if (!drawHere && compiled && canHandOver) {
      const inWorker = await sceneInWorker();
      if (inWorker) return inWorker;
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
    }
    return Module._startScene() ? sceneHere() : null;
  }
  let scene = null;

  function frame(now) {
    request = 0;
    if (devicePixelRatio !== ratio) refit();
    owed = Math.min(owed + (lastTime === null ? stepTime : Math.min(now - lastTime, mostOwed)), mostOwed);
    lastTime = now;
    // While the worker still draws the last frame, this one owes its time to the next.
    if (scene.busy()) {
      schedule();
      return;
    }
    // Halves round up, with room for the sums' own rounding, so that a 120 Hz display's
    // frames, each owing half a step, take one step every other frame without slipping.
    let due = Math.floor(owed / stepTime + 0.5 + 1e-6);
    // A step whose picture is kept is drawn, not stepped over.
    const keep = kept.find((k) => k > asked);
    if (keep) due = Math.min(due, keep - asked);
    owed -= due * stepTime;
    if (due > 0) {
      asked += due;
      scene.draw(due, kept.includes(asked));
    }
    schedule();
  }

  // The balls where they stand, drawn again without a step: after the buffer was resized
  // (which clears it) or restored, or a setting changed while paused.
  function drawStill() {
    if (!running || lost) return;
    scene.draw(0, false);
  }

  // Frames only while the picture runs and is on screen: a hidden tab gets no animation
  // frames, but a canvas scrolled out of sight still would. The simulation steps only when
  // a frame is drawn, so it goes on from where it stood. Frames that stop being wanted
  // take back the steps the scene was asked for and has not drawn yet (but at the last
  // step asked for, whose frames are all wanted).
  function schedule() {
    const stopped = !running || paused || lost || !inView || document.hidden;
    const wanted = !stopped && !(stopAt && asked >= stopAt);
    if (wanted && !request) request = requestAnimationFrame(frame);
    if (!wanted) {
      owed = 0;
      lastTime = null;
    }
    if (!wanted && request) {
      cancelAnimationFrame(request);
      request = 0;
      if (stopped) scene.drop(lost);
    }
  }

  // The drawing buffer as large as the picture is on the screen, in device pixels, within
  // the largest; the scene keeps its own projection, so only the viewport follows. The size
  // is the page's to remember: a canvas handed to a worker shows a new size only once a
  // frame of that size has come.
  let bufferWidth = canvas.width, bufferHeight = canvas.height;
  function fitBuffer(always = false) {
    let width = canvas.clientWidth * devicePixelRatio, height = canvas.clientHeight * devicePixelRatio;
    const scale = Math.min(1, maxWidth / width, maxHeight / height);
    width = Math.max(1, Math.round(width * scale));
    height = Math.max(1, Math.round(height * scale));
    if (width === bufferWidth && height === bufferHeight && !always) return false;
    [bufferWidth, bufferHeight] = [width, height];
    scene.resize(width, height);
    return true;
  }
  // The picture's size changes with the window, and its pixels with the zoom or a move to
  // another screen, which not every browser reports as a change of resolution: a frame
  // looks at the ratio too.
  let ratio = devicePixelRatio;
  const refit = () => {
    ratio = devicePixelRatio;
    if (!canvas.hidden && fitBuffer()) drawStill();
  };
  function followSize() {
    new ResizeObserver(refit).observe(canvas);
    window.addEventListener('resize', refit);
    const watchRatio = () => {
      matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
        refit();
        watchRatio();
      }, { once: true });
    };
    watchRatio();
  }

  function showPicture(shown) {
    canvas.hidden = !shown;
    status.hidden = shown;
  }

  // The graphics can be taken away (a driver reset, too many pages with WebGL): the page
  // says so in the picture's place, asks for the context back (the scene does, where it is
  // drawn), and on its return the scene builds its GL objects again and goes on from where
  // the balls stood.
  function contextLost() {
    lost = true;
    schedule();
    scene.drop(true); // a still frame, too, asked for while paused
    status.textContent = 'The picture is gone for now: the browser took back its graphics. ' +
      'It comes back, where the balls stood, when the browser returns them.';
    showPicture(false);
  }
  function contextRestored(ok) {
    if (!ok) {
      shell.fail('The picture could not come back: the browser returned its graphics unusable. Reloading may help.');
      running = false;
      return;
    }
    lost = false;
    status.textContent = '';
    showPicture(true);
    fitBuffer();
    drawStill();
    schedule();
  }

  // Pause and play: paused, nothing is drawn or stepped; the entries still work, and a
  // change redraws the still frame. The button says what it does, in words and icon.
  const pauseIcon = 'M1 0h3v10H1zM6 0h3v10H6z', playIcon = 'M1 0l9 5-9 5z';
  function setPaused(now) {
    paused = now;
    pauseButton.querySelector('span').textContent = paused ? 'Play' : 'Pause';
    pauseButton.querySelector('path').setAttribute('d', paused ? playIcon : pauseIcon);
    pauseButton.classList.toggle('paused', paused);
    schedule();
  }
  // Space and K pause and play, as in video players, wherever the focus is but in an entry
  // (where Space is typed) or on a button (which Space presses).
  function bindPauseKeys() {
    document.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey || event.repeat) return;
      const on = document.activeElement && document.activeElement.tagName;
      if (on === 'INPUT' || on === 'TEXTAREA') return;
      if (event.key === 'k' || event.key === 'K' || (event.key === ' ' && on !== 'BUTTON')) {
        event.preventDefault();
        setPaused(!paused);
      }
    });
  }

  function bindFullscreen() {
    if (!document.fullscreenEnabled) {
      fullscreenButton.hidden = true;
      return;
    }
    fullscreenButton.addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else place.requestFullscreen().catch(() => {});
    });
    // Browsers leave fullscreen on Escape themselves; where the key reaches the page
    // instead, it leaves all the same.
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && document.fullscreenElement === place) document.exitFullscreen();
    });
    // Out of fullscreen, the focus is back on the button that went into it, not lost to
    // the page's start.
    document.addEventListener('fullscreenchange', () => {
      fullscreenButton.setAttribute('aria-pressed', String(document.fullscreenElement === place));
      if (!document.fullscreenElement) fullscreenButton.focus();
    });
    fullscreenButton.setAttribute('aria-pressed', 'false');
  }

  // The page's entries as the desktop's boxes: each keystroke goes to the value model, by
  // the key's name, which refuses what the box refuses, and the input shows what the model
  // holds. − and + hold as the toolkit's arrows do, on its own schedule.
  const call = (name, ...args) => Module.ccall(name, 'number', args.map((a) => typeof a === 'string' ? 'string' : 'number'), args);

  // The settings in the address: ?velocity=10&radius=50 starts with them, read as if pasted
  // and committed (a text the box could not hold ignored, the limits held), and the address follows
  // each change of them, so that a link shares what one sees. A hold's many steps make one
  // change of the address, once they rest (browsers refuse a flood of them).
  const addressNames = ['velocity', 'radius'];
  let addressLater = 0;
  function followAddress() {
    clearTimeout(addressLater);
    addressLater = setTimeout(() => {
      const url = new URL(location.href);
      addressNames.forEach((name, which) => url.searchParams.set(name, UTF8ToString(Module._entryValueText(which))));
      if (url.href !== location.href) history.replaceState(history.state, '', url);
    }, 300);
  }

  function bindEntry(which, input) {
    function show() {
      input.value = UTF8ToString(Module._entryText(which));
      const anchor = Module._entryAnchor(which), caret = Module._entryCaret(which);
      if (document.activeElement === input)
        input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret), caret < anchor ? 'backward' : 'forward');
      input.setAttribute('aria-valuenow', UTF8ToString(Module._entryValueText(which)));
      input.setAttribute('aria-valuetext', input.value);
    }
    function after(changed) {
      show();
      if (changed && paused) drawStill();
      if (changed) followAddress();
    }
    function selectAsInput() {
      const start = input.selectionStart, end = input.selectionEnd;
      const backward = input.selectionDirection === 'backward';
      Module._entrySelect(which, backward ? end : start, backward ? start : end);
    }
    const key = (name) => call('entryKey', which, name);
    // Typed, pasted or dropped, text goes in whole if the box could hold it as typed.
    const type = (text) => call('entryInsert', which, text);
    const given = new URLSearchParams(location.search).get(addressNames[which]);
    if (given !== null) {
      Module._entrySelect(which, 0, 1 << 30);
      type(given);
      Module._entryCommit(which);
    }
    input.setAttribute('aria-valuemin', UTF8ToString(Module._entryLowText(which)));
    input.setAttribute('aria-valuemax', UTF8ToString(Module._entryHighText(which)));
    show();

    input.addEventListener('beforeinput', (event) => {
      let text = null;
      if (event.inputType === 'insertText') text = event.data;
      else if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop')
        text = event.dataTransfer ? event.dataTransfer.getData('text/plain') : null;
      const name = { deleteContentBackward: 'Backspace', deleteContentForward: 'Delete' }[event.inputType];
      if (text === null && name === undefined) return; // left to the input event below
      event.preventDefault();
      selectAsInput();
      if (name !== undefined) key(name);
      else type(text);
      show();
    });
    // A paste, however it is asked for (keys, the browser's menu), is taken whole or not at
    // all, from the clipboard as the paste event carries it.
    input.addEventListener('paste', (event) => {
      if (!event.clipboardData) return;
      event.preventDefault();
      selectAsInput();
      type(event.clipboardData.getData('text/plain'));
      show();
    });
    // Whatever else changed the text (a phone's keyboard composing, autofill) counts as
    // the new text typed afresh, a character after another, once a composition has ended.
    const retype = () => {
      const text = input.value;
      Module._entrySelect(which, 0, 1 << 30);
      key('Backspace');
      for (const character of text) type(character);
      show();
    };
    input.addEventListener('input', (event) => event.isComposing || retype());
    input.addEventListener('compositionend', retype);
    input.addEventListener('keydown', (event) => {
      if (event.altKey || event.ctrlKey || event.metaKey || event.isComposing) return;
      selectAsInput();
      const changed = key(event.key);
      if (changed < 0) return; // not the box's key: the browser's (Tab, Left, Home...)
      event.preventDefault();
      after(changed > 0);
    });
    // Leaving the box commits what was typed, as on the desktop.
    input.addEventListener('blur', () => after(Module._entryCommit(which) > 0));
    // The wheel steps the entry being edited, and otherwise scrolls the page: one step per
    // notch's worth of distance (100 pixels, 3 lines, or a page), added up, so that a
    // trackpad's swipe of many small moves steps as a mouse's notch does.
    const notch = { 0: 100, 1: 3, 2: 1 };
    let wheeled = 0;
    input.addEventListener('focus', () => { wheeled = 0; });
    input.addEventListener('wheel', (event) => {
      if (document.activeElement !== input || event.deltaY === 0) return;
      event.preventDefault();
      const moved = event.deltaY / (notch[event.deltaMode] || 100);
      if (Math.sign(moved) !== Math.sign(wheeled)) wheeled = 0; // turned back: start afresh
      wheeled += moved;
      let changed = false;
      // The small error of adding up fractions of a notch is no reason to miss one.
      while (Math.abs(wheeled) >= 1 - 1e-9) {
        changed = Module._entryStep(which, wheeled < 0 ? 1 : -1) > 0 || changed;
        wheeled -= Math.sign(wheeled);
      }
      after(changed);
    }, { passive: false });

    // − and + step on a press and then on the toolkit's hold schedule while held. A press
    // leaves the focus where it was: on a phone, focusing the entry would open the keyboard.
    for (const button of input.parentElement.querySelectorAll('button')) {
      const direction = button.dataset.step === 'up' ? 1 : -1;
      let held = 0;
      const serve = () => {
        after(Module._holdServe(which, performance.now()) > 0);
        held = requestAnimationFrame(serve);
      };
      const release = () => {
        if (!held) return;
        cancelAnimationFrame(held);
        held = 0;
        Module._holdRelease(which);
      };
      button.addEventListener('pointerdown', (event) => {
        if (event.button !== 0) return;
        event.preventDefault(); // the focus stays
        release();
        button.setPointerCapture(event.pointerId);
        after(Module._holdPress(which, direction, performance.now()) > 0);
        held = requestAnimationFrame(serve);
      });
      // Captured, the pointer's moves come here wherever it goes: off the button the hold
      // waits, and goes on when it comes back. A finger covers more than the button and
      // drifts as it holds: its reach is the button and half a button around it.
      button.addEventListener('pointermove', (event) => {
        if (!held) return;
        const r = button.getBoundingClientRect();
        const [x, y] = event.pointerType === 'touch' ? [r.width / 2, r.height / 2] : [0, 0];
        const off = event.clientX < r.left - x || event.clientX >= r.right + x ||
          event.clientY < r.top - y || event.clientY >= r.bottom + y;
        Module._holdWait(which, off ? 1 : 0, performance.now());
      });
      // A long press is a hold, not a call for the browser's menu or a selection.
      for (const gesture of ['contextmenu', 'selectstart']) button.addEventListener(gesture, (event) => event.preventDefault());
      for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(end, release);
    }
  }

  async function start() {
    showPicture(true);
    scene = await startScene();
    if (!scene) {
      shell.fail('This animation needs WebGL, which this browser does not offer or has turned off.');
      return;
    }
    running = true;
    fitBuffer(true);
    bindEntry(0, document.getElementById('velocity'));
    bindEntry(1, document.getElementById('radius'));
    for (const control of document.querySelectorAll('#panel input, #panel button')) control.disabled = false;
    pauseButton.addEventListener('click', () => setPaused(!paused));
    bindPauseKeys();
    bindFullscreen();
    followSize();
    new IntersectionObserver((entries) => {
      inView = entries[entries.length - 1].isIntersecting;
      schedule();
    }).observe(place);
    document.addEventListener('visibilitychange', schedule);
    window.tavrelBalls = Object.assign(hooks, {
      velocity: () => Module._liveVelocity(),
      radius: () => Module._liveRadius(),
    });
    // Asked for less motion, the page shows the first frame and waits for Play.
    // Paused first, so that the pause takes back no frame: the first is asked for after it.
    if (matchMedia('(prefers-reduced-motion: reduce)').matches) {
      setPaused(true);
      frame(performance.now());
    } else {
      schedule();
    }
  }

  Module.onRuntimeInitialized = function () {
    start().catch((error) => {
      running = false;
      schedule();
      startFailed(error);
    });
  };
})();
