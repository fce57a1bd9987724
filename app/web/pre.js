// Runs inside the game's module before it starts (emcc --pre-js): restores
// the lasting folder (the store) from the browser's storage, fetches the
// files the page address names, and gives the game its page events.
// What the page knows of the run; read by index.html and by the browser test.
var luckyStick = {firstFrameMs: null, exitStatus: null, savesPending: 0, savesDone: 0};

(function () {
  // $HOME/.local/share/luckystick: where the store lives by default.
  const lasting = '/home/web_user/.local/share/luckystick';
  let saving = false;
  let again = false;

  // One copy to the browser's storage at a time; asks made meanwhile become one more.
  function saveFiles() {
    if (saving) {
      again = true;
      luckyStick.savesPending = 2;
      return;
    }
    saving = true;
    luckyStick.savesPending = 1;
    FS.syncfs(false, function (error) {
      saving = false;
      luckyStick.savesPending = 0;
      luckyStick.savesDone++;
      if (error) console.warn('luckystick: the store could not be saved in the browser: ' + error);
      if (again) {
        again = false;
        saveFiles();
      }
    });
  }

  function waitFor(name, promise) {
    addRunDependency(name);
    promise.finally(function () { removeRunDependency(name); });
  }

  function restoreLasting() {
    FS.mkdirTree(lasting);
    FS.mount(IDBFS, {}, lasting);
    waitFor('lucky-restore', new Promise(function (done) {
      FS.syncfs(true, function (error) {
        if (error) console.warn('luckystick: saved games could not be read: ' + error);
        done();
      });
    }));
  }

  // The file lands at the same relative path, where the game looks for it;
  // one that cannot be fetched is left out and the game reports it missing.
  function fetchIntoFiles(path) {
    waitFor('lucky-file ' + path, fetch(path, {cache: 'no-store'})
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP status ' + response.status);
        return response.arrayBuffer();
      })
      .then(function (body) {
        const slash = path.lastIndexOf('/');
        if (slash > 0) FS.mkdirTree(path.substring(0, slash));
        FS.writeFile(path, new Uint8Array(body));
      })
      .catch(function (error) { console.warn('luckystick: could not fetch ' + path + ': ' + error.message); }));
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    restoreLasting();
    const query = new URLSearchParams(location.search);
    for (const name of ['script', 'config']) query.getAll(name).forEach(fetchIntoFiles);
  });

  const page = Module['luckyPage'] = Module['luckyPage'] || {};
  page.saveFiles = saveFiles;
  const firstFrame = page.firstFrame;
  page.firstFrame = function () {
    luckyStick.firstFrameMs = performance.now();
    if (firstFrame) firstFrame();
  };
  const exit = page.exit;
  page.exit = function (status) {
    luckyStick.exitStatus = status;
    saveFiles();
    if (exit) exit(status);
  };
  // The phone's own keyboard comes up for a focused text field, so a
  // sign's text is typed into one (the game draws the box around it).
  // Its keys stay with it: the game's own key handling never sees them.
  let field = null;
  function keyboardField() {
    if (field) return field;
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'luckyKeyboard';
    field.autocomplete = 'off';
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.spellcheck = false;
    field.enterKeyHint = 'done';
    // Barely there, near the top, 16 px so no phone zooms in on it.
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                          'font-size:16px;';
    field.addEventListener('input', function () { ccall('luckyKeyboardText', null, ['string'], [field.value]); });
    for (const kind of ['keydown', 'keyup', 'keypress']) {
      field.addEventListener(kind, function (event) {
        event.stopPropagation();
        if (kind !== 'keydown') return;
        if (event.key === 'Enter' || event.key === 'Escape') {
          event.preventDefault();
          ccall('luckyKeyboardFinish', null, ['number'], [event.key === 'Escape' ? 1 : 0]);
        }
      });
    }
    document.body.appendChild(field);
    return field;
  }
  page.keyboard = function (text, limit) {
    const shown = field && field.style.display !== 'none';
    if (text === null) {
      if (shown) {
        field.blur();
        field.style.display = 'none';
      }
      return;
    }
    const input = keyboardField();
    if (!shown) {
      input.style.display = '';
      input.maxLength = limit > 0 ? limit : 524288;
      input.value = text;
      input.focus();
    } else if (document.activeElement !== input) {
      input.value = text;  // typed on the page's keys meanwhile
    }
  };
  // Browsers raise the keyboard surely only for a focus given in answer to a touch.
  document.addEventListener('touchend', function () {
    if (field && field.style.display !== 'none' && document.activeElement !== field) field.focus();
  }, {passive: true});

  // Page automation: where to touch, in CSS pixels of the page.
  function cssScale() {
    return Module['canvas'].clientWidth / Module['canvas'].width;
  }
  page.uiRect = function (name) {
    const rect = [0, 1, 2, 3].map(function (part) {
      return ccall('luckyUiRectPart', 'number', ['string', 'number'], [name, part]) * cssScale();
    });
    return rect.some(isNaN) ? null : rect;
  };
  page.worldToPage = function (x, y) {
    const at = [0, 1].map(function (axis) {
      return ccall('luckyWorldToScreenPart', 'number', ['number', 'number', 'number'], [x, y, axis]) * cssScale();
    });
    return at.some(isNaN) ? null : at;
  };

  // A tab going away gets one last copy.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveFiles();
  });
})();
