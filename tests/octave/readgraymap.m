function img = readgraymap(path)
  % Reads a binary 8-bit PGM into a uint8 matrix with one row per image row.
  fid = fopen(path, 'r');
  if fid < 0
    error('readgraymap: cannot open %s', path);
  end
  magic = fgetl(fid);
  if ~strcmp(magic, 'P5')
    fclose(fid);
    error('readgraymap: %s is not a binary PGM', path);
  end
  fields = [];
  while numel(fields) < 3
    line = fgetl(fid);
    if line(1) ~= '#'
      fields = [fields; sscanf(line, '%d')];
    end
  end
  img = fread(fid, [fields(1), fields(2)], 'uint8=>uint8')';
  fclose(fid);
end
