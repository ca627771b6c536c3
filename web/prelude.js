// Runs inside the game's module before main. The data folder (settings, device id, logs) is a
// folder of the page's file system kept in IndexedDB: loaded before main starts, copied back after
// every flush of the settings and when the page hides.
Module["arguments"] = (Module["arguments"] || []).concat(["--data-dir", "/persist/zentrix-crumbix"]);
Module["preRun"] = (Module["preRun"] || []).concat([function () {
  FS.mkdir("/persist");
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("zc-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("Saved progress cannot be read from this browser's storage (" + err + "); the game starts afresh");
    removeRunDependency("zc-data");
  });
}]);

(function () {
  let running = false;
  let again = false;
  // One copy at a time: a flush during a copy asks for another one after it.
  Module["zcSyncData"] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn("Progress cannot be written to this browser's storage: " + err);
      if (again) {
        again = false;
        Module["zcSyncData"]();
      }
    });
  };
})();
