// Runs inside paddock.js before the game starts: keeps the profile folder in IndexedDB.
// The folder is read back from IndexedDB before main() runs; the game asks for a copy back
// each time its profile file takes changes (Module.paddockSyncProfile). Copies never overlap:
// one asked for while another runs follows it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = "/profile";
  FS.mkdir(dir);
  var problem = function (why) {
    Module.paddockStorageProblem = why;
    if (Module.calledRun || Module.paddockMainStarted) {
      Module.ccall("paddock_web_storage_problem", null, ["string"], [why]);
    }
    if (typeof Module.paddockStatus === "function") Module.paddockStatus("storage", why);
  };
  var hasIndexedDB = false;
  try {
    hasIndexedDB = typeof indexedDB !== "undefined" && indexedDB !== null;
  } catch (e) {
    hasIndexedDB = false;
  }
  if (!hasIndexedDB) {
    problem("the browser keeps no storage for this page (IndexedDB is not available)");
    return;
  }
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    problem("the browser's storage cannot be used (" + e + ")");
    return;
  }
  var running = false, again = false;
  Module.paddockSyncs = 0;
  Module.paddockSyncProfile = function () {
    if (Module.paddockStorageProblem) return;
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        var name = (err && (err.name || err.message)) || String(err);
        problem(/quota/i.test(name)
          ? "the browser's storage for this page is full"
          : "the browser's storage refused the profile (" + name + ")");
        return;
      }
      Module.paddockSyncs++;
      if (again) {
        again = false;
        Module.paddockSyncProfile();
      }
    });
  };
  addRunDependency("paddock-profile");
  FS.syncfs(true, function (err) {
    if (err) {
      problem("the browser's storage cannot be read (" + ((err && err.message) || err) + ")");
    }
    removeRunDependency("paddock-profile");
  });
});
// The problem found before main() ran reaches the game as it starts.
Module.onRuntimeInitialized = (function (previous) {
  return function () {
    Module.paddockMainStarted = true;
    if (Module.paddockStorageProblem) {
      Module.ccall("paddock_web_storage_problem", null, ["string"], [Module.paddockStorageProblem]);
    }
    if (previous) previous();
  };
})(Module.onRuntimeInitialized);
