function comparemexbuild(root, outdir, cmakeplugin, sample)
  % Builds the plug-in with root/build_tovrinal.m into outdir and fails
  % unless it exports what cmakeplugin (the plug-in of the CMake build)
  % exports and gives exactly its rows on the sample photo and edge images
  % (cmakeplugin loaded under another name).
  if exist(outdir, 'dir')
    delete(fullfile(outdir, '*'));
  end
  addpath(root);
  build_tovrinal(outdir);
  plugin = fullfile(outdir, ['tovrinal.' mexext()]);
  assert(isequal(exports(plugin), exports(cmakeplugin)), 'exports: %s', strjoin(exports(plugin), ' '));
  copyfile(cmakeplugin, fullfile(outdir, ['tovrinal_cmake.' mexext()]));
  addpath(outdir);
  assert(strcmp(which('tovrinal'), plugin));

  img = readgraymap(sample);
  % The sample's face enlarged three times at the far end of an image 32767
  % rows long, where boxes of the last windows reach past 32767 (as in the
  % largeimage tests), and the same image transposed.
  far = zeros(32767, 256, 'uint8');
  far(end - 257:end, :) = img(floor((0:257) / 3) + 1, floor((210:465) / 3) + 1);
  cases = {'sample photo', img, 0; 'sample photo, lenient', img, 10; ...
           'sample photo, strict', img, -3; 'empty image', uint8([]), 0; ...
           'empty rows', zeros(0, 50, 'uint8'), 0; 'one pixel', uint8(200), 0; ...
           'face at the far end', far, 3; 'face at the far end, transposed', far', 3};
  for k = 1:rows(cases)
    [name, image, dthresh] = cases{k, :};
    expected = tovrinal_cmake(image, dthresh);
    got = tovrinal(image, dthresh);
    assert(isequal(got, expected), '%s: %s instead of %s', name, mat2str(got), mat2str(expected));
  end
  assert(rows(tovrinal(img)) > 0 && rows(tovrinal(far, 3)) > 0, 'no face found to compare');
end

function names = exports(plugin)
  % The sorted names of the functions that a plug-in exports.
  [status, out] = system(['nm -D --defined-only "' plugin '"']);
  assert(status == 0, out);
  names = sort(regexp(out, '\S+$', 'match', 'lineanchors'));
end
