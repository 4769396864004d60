// The scene's side where it is drawn in a worker of its own, bundled at the start of
// tavrel-balls.js beside page.js, which the page starts as that worker: the page hands it
// the picture's canvas (an OffscreenCanvas now), the program it compiled, and then the
// frames to draw, each with the live settings its entries hold. It answers each frame
// once drawn, with the pixels a check keeps, and says when the browser takes its graphics
// away and when it gives them back. The frames it draws reach the screen without the
// page's main thread, which only keeps the clock and the entries.

(function () {
  'use strict';
  if (typeof document !== 'undefined') return; // on the page: page.js
  let canvas = null, started = false;
  let giveProgram;
  const program = new Promise((done) => { giveProgram = done; });
  const answer = (message, transfer = []) => postMessage(message, transfer);

  // The program the page compiled once, instantiated here for the scene alone.
  Module.instantiateWasm = (imports, receive) => {
    program
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(() => answer({ started: false }));
    return {};
  };
  Module.onAbort = () => answer({ aborted: true });

  function readPixels() {
    const size = canvas.width * canvas.height * 4;
    const at = Module._readFrame(canvas.width, canvas.height);
    return HEAPU8.slice(at, at + size);
  }

  // A context of its own on the canvas handed over: the module finds it by the page's name
  // for the canvas, as on the page. No WebGL for a worker (or none at all) is answered as
  // not started: the page then draws on its main thread, or says it cannot.
  Module.onRuntimeInitialized = () => {
    specialHTMLTargets['#scene'] = canvas;
    if (!Module._startScene()) {
      answer({ started: false });
      return;
    }
    started = true;
    Module._resizeScene(canvas.width, canvas.height);
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      answer({ lost: true });
    });
    canvas.addEventListener('webglcontextrestored', () => {
      const ok = Module._restoreScene() === 1;
      if (ok) Module._resizeScene(canvas.width, canvas.height);
      answer({ restored: ok });
    });
    // Where the checks reach the canvas, as they reach the page's own when it draws there.
    self.tavrelScene = { canvas };
    answer({ started: true });
  };

  // The frames asked for are drawn when the canvas can show one (the worker's animation
  // frame, where it has them), so that each picture meets the display's next frame rather
  // than landing between two. Those asked for since the last are one picture, the steps of
  // all taken and the last drawn, but for one whose pixels are kept, which ends a picture.
  const queue = [];
  const paced = typeof requestAnimationFrame === 'function';
  let frameAsked = 0;

  self.onmessage = ({ data }) => {
    if (data.start) {
      canvas = data.start;
      canvas.width = data.width;
      canvas.height = data.height;
      giveProgram(data.program);
    } else if (!started) {
      // nothing to draw on
    } else if (data.resize) {
      [canvas.width, canvas.height] = data.resize;
      Module._resizeScene(canvas.width, canvas.height);
    } else if (data.draw !== undefined) {
      queue.push(data);
      if (!paced) drawQueued();
      else if (!frameAsked) frameAsked = requestAnimationFrame(drawQueued);
    } else if (data.drop) {
      // The page wants no more of them (paused, out of sight, the context lost): the steps
      // not drawn are not taken, and the page takes them off what it asked for. A still
      // frame among them (the buffer resized, which clears it) is still drawn, with the
      // settings last sent, but into a lost context.
      const dropped = queue.splice(0, queue.length);
      let answered = dropped.length;
      if (!data.all && dropped.some((a) => a.draw === 0)) {
        queue.push(Object.assign({}, dropped[dropped.length - 1], { draw: 0, keep: false }));
        --answered; // answered once drawn
      } else if (frameAsked) {
        cancelAnimationFrame(frameAsked);
        frameAsked = 0;
      }
      answer({ dropped: dropped.reduce((sum, a) => sum + a.draw, 0), answered });
    }
  };

  function drawQueued() {
    frameAsked = 0;
    if (!queue.length) return; // taken back
    let taking = 0;
    while (taking < queue.length && !queue[taking].keep) ++taking;
    const these = queue.splice(0, Math.min(taking + 1, queue.length));
    const last = these[these.length - 1];
    const due = these.reduce((sum, a) => sum + a.draw, 0);
    Module._setLiveSettings(last.velocity, last.radius);
    if (due === 0) {
      Module._drawStillFrame();
    } else {
      for (let k = 1; k < due; ++k) Module._stepScene();
      Module._drawNextFrame();
    }
    // Read before the frame goes to the screen, which clears the drawing buffer.
    const pixels = last.keep ? readPixels() : null;
    answer({ drawn: due, answered: these.length, pixels }, pixels ? [pixels.buffer] : []);
    if (queue.length && paced) frameAsked = requestAnimationFrame(drawQueued);
    else if (queue.length) drawQueued();
  }
})();
