// The page's side of the browser build, run inside the game's module before main: the
// profile folder on IndexedDB (read before main starts, written after every commit and
// when the page goes away), audio resumed on the first touch, click or key, and the
// notices the game's browser loop (app/browser_platform.cpp) sends the page.
var nightfortProfileFolder = '/nightfort';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(nightfortProfileFolder);
  FS.mount(IDBFS, {}, nightfortProfileFolder);
  addRunDependency('nightfort-profile');
  FS.syncfs(true, function (error) {
    if (error) console.error('[web] the stored profile cannot be read: ' + error);
    removeRunDependency('nightfort-profile');
  });
});

// One copy to IndexedDB at a time; a request during a copy makes one more copy after it.
var nightfortStoring = false;
var nightfortStoreAgain = false;
Module.nightfortStoreProfile = function () {
  if (nightfortStoring) {
    nightfortStoreAgain = true;
    return;
  }
  nightfortStoring = true;
  FS.syncfs(false, function (error) {
    nightfortStoring = false;
    if (error) console.error('[web] the profile cannot be stored: ' + error);
    if (nightfortStoreAgain) {
      nightfortStoreAgain = false;
      Module.nightfortStoreProfile();
    }
  });
};
Module.nightfortProfileIdle = function () { return !nightfortStoring && !nightfortStoreAgain; };

Module.nightfortRunStarted = function () {
  // Two animation frames later the game has drawn its first frame.
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      Module.nightfortFirstFrameMs = performance.now();
      console.log('[web] first frame ' + Math.round(Module.nightfortFirstFrameMs) + ' ms after the page started loading');
    });
  });
};
Module.nightfortRunEnded = function (exitCode) {
  Module.nightfortExitCode = exitCode;
  console.log('[web] the run ended with exit code ' + exitCode);
  Module.nightfortStoreProfile();
};

// Browsers start audio suspended until the player touches the page.
function nightfortResumeAudio() {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === 'suspended') context.resume();
}
['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function (name) {
  document.addEventListener(name, nightfortResumeAudio, true);
});
window.addEventListener('pagehide', function () { Module.nightfortStoreProfile(); });
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module.nightfortStoreProfile();
});
